// Editing commands on the writing area. It is a plain contentEditable driven
// by the engine's own editing commands, so stored markup keeps its shape
// (<b> stays <b>, links keep their target).

import { invoke, isHost } from '../../host';
import { linkLabel } from './editorState';
import { isOpenableLink, sanitizeCardHtml } from './sanitize';

const escapeAttr = (s: string): string =>
  s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function exec(command: string, value?: string): void {
  // Still the only way to edit with the engine's own undo stack.
  document.execCommand(command, false, value);
}

/** The selection when it lies inside `area`, so it can be put back after a field took the focus. */
export function selectionIn(area: HTMLElement): Range | null {
  const sel = window.getSelection();
  if (!sel || sel.rangeCount === 0) return null;
  const range = sel.getRangeAt(0);
  return area.contains(range.commonAncestorContainer) ? range.cloneRange() : null;
}

function restore(area: HTMLElement, range: Range | null): void {
  area.focus();
  const sel = window.getSelection();
  if (!sel) return;
  sel.removeAllRanges();
  if (range) {
    sel.addRange(range);
  } else {
    const end = document.createRange();
    end.selectNodeContents(area);
    end.collapse(false);
    sel.addRange(end);
  }
}

export function bold(area: HTMLElement): void {
  area.focus();
  exec('bold');
}

export function bulletList(area: HTMLElement): void {
  area.focus();
  exec('insertUnorderedList');
}

/**
 * Makes the selection a link to `address`, or inserts one at the caret whose
 * label is the address without its scheme.
 */
export function insertLink(area: HTMLElement, range: Range | null, address: string): void {
  restore(area, range);
  if (range && !range.collapsed) {
    exec('createLink', address);
    for (const a of Array.from(area.querySelectorAll('a'))) if (!a.hasAttribute('target')) a.setAttribute('target', '_blank');
    return;
  }
  const href = escapeAttr(address);
  exec('insertHTML', `<a href="${href}" target="_blank" rel="noopener">${escapeAttr(linkLabel(address))}</a>&nbsp;`);
}

/** Pasted and dropped content passes the sanitiser before it reaches the page. */
export function insertTransfer(data: DataTransfer | null): boolean {
  if (!data) return false;
  const html = data.getData('text/html');
  if (html) {
    exec('insertHTML', sanitizeCardHtml(html));
    return true;
  }
  const text = data.getData('text/plain');
  if (text) {
    exec('insertText', text);
    return true;
  }
  return false;
}

/** Moves the caret to a drop point, where the engine can tell it. */
export function caretToPoint(x: number, y: number): void {
  const doc = document as Document & {
    caretPositionFromPoint?: (x: number, y: number) => { offsetNode: Node; offset: number } | null;
    caretRangeFromPoint?: (x: number, y: number) => Range | null;
  };
  let range: Range | null = null;
  const pos = doc.caretPositionFromPoint?.(x, y);
  if (pos) {
    range = document.createRange();
    range.setStart(pos.offsetNode, pos.offset);
  } else {
    range = doc.caretRangeFromPoint?.(x, y) ?? null;
  }
  const sel = window.getSelection();
  if (range && sel) {
    sel.removeAllRanges();
    sel.addRange(range);
  }
}

export interface LinkOpenDeps {
  inHost(): boolean;
  openUrl(url: string): Promise<unknown>;
  openWindow(url: string): void;
}

const defaultLinkDeps: LinkOpenDeps = {
  inHost: isHost,
  openUrl: (url) => invoke('open_url', { url }),
  openWindow: (url) => {
    window.open(url, '_blank', 'noopener,noreferrer');
  },
};

/** A click on a card link: http(s) and mail addresses open outside the app, anything else is ignored. */
export async function followCardLink(href: string | null, deps: LinkOpenDeps = defaultLinkDeps): Promise<void> {
  if (!isOpenableLink(href)) return;
  const url = href.trim();
  if (!deps.inHost()) {
    deps.openWindow(url);
    return;
  }
  try {
    await deps.openUrl(url);
  } catch (err) {
    console.warn('[card] open_url failed:', err);
  }
}

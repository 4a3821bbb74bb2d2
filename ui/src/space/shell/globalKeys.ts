// The main window's keyboard shortcuts: a pure decision from the key and the
// window's situation to an action, and a thin listener that runs it. ⌃ works
// wherever ⌘ does.

import { drawingOwnsKeyboard } from '../../cards/drawing/keyboardOwner';

export interface KeyInput {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export interface KeyContext {
  /** The focus is in a text field, text area, list box or editable content. */
  typing: boolean;
  /** A tour or another modal gate takes every key itself. */
  blocked: boolean;
  cardOpen: boolean;
  mindMapGridShown: boolean;
  selectionEmpty: boolean;
}

export type KeyAction =
  | 'createCard'
  | 'createGlobe'
  | 'linePicker'
  | 'togglePalette'
  | 'openSearch'
  | 'silenceAlerts'
  | 'snowGlobe'
  | 'save'
  | 'undo'
  | 'redo'
  | 'deleteSelection'
  | 'copy'
  | 'paste'
  | 'escape';

/** Actions whose key is consumed only when running them changed something. */
export const CONSUMED_ONLY_WHEN_DONE: ReadonlySet<KeyAction> = new Set(['undo', 'redo', 'copy']);

/** Actions that leave the key to the page (Escape still reaches fields and editors). */
const NEVER_CONSUMED: ReadonlySet<KeyAction> = new Set(['escape']);

// ⌘ + key with neither Shift nor Option, only while not typing.
const PLAIN_COMMANDS: Readonly<Record<string, KeyAction>> = {
  k: 'createCard',
  g: 'createGlobe',
  l: 'linePicker',
  ';': 'togglePalette',
  f: 'openSearch',
  '8': 'silenceAlerts',
};

export function keyAction(e: KeyInput, ctx: KeyContext): KeyAction | null {
  if (ctx.blocked) return null;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  const command = e.metaKey || e.ctrlKey;

  if (key === 'Escape') return 'escape';
  if (!command) {
    if ((key === 'Delete' || key === 'Backspace') && !ctx.typing && !ctx.selectionEmpty) return 'deleteSelection';
    return null;
  }
  if (key === 's') return 'save';
  if (key === '7') return 'snowGlobe';
  if (ctx.typing) return null;

  if (key === 'z' || key === 'y') {
    if (ctx.cardOpen || ctx.mindMapGridShown) return null;
    return key === 'y' || e.shiftKey ? 'redo' : 'undo';
  }
  if (key === 'c') return 'copy';
  if (key === 'v') return 'paste';
  if (e.shiftKey || e.altKey) return null;
  return PLAIN_COMMANDS[key] ?? null;
}

const NON_TEXT_INPUTS = new Set(['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit']);

// Some engines leave isContentEditable unset; the attribute is the source of truth.
function insideEditable(el: Element): boolean {
  const host = el.closest('[contenteditable]');
  return host !== null && host.getAttribute('contenteditable') !== 'false';
}

/** Text fields, text areas, list boxes and editable content count as typing. */
export function isTypingTarget(el: Element | null): boolean {
  if (!el) return false;
  if (el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement) return true;
  if (el instanceof HTMLInputElement) return !NON_TEXT_INPUTS.has(el.type);
  if (el instanceof HTMLElement && (el.isContentEditable || insideEditable(el))) return true;
  const role = el.getAttribute('role');
  return role === 'textbox' || role === 'listbox' || role === 'combobox';
}

/** Runs an action; answers whether it did something. */
export type KeyRunner = (action: KeyAction) => boolean;

export function installGlobalKeys(
  context: () => Omit<KeyContext, 'typing'>,
  run: KeyRunner,
  win: Window = window,
): () => void {
  const onKey = (e: KeyboardEvent): void => {
    if (e.isComposing) return;
    const typing = isTypingTarget(win.document.activeElement);
    const action = keyAction(e, { ...context(), typing });
    if (action === null) return;
    // An open drawing editor keeps every key but save.
    if (drawingOwnsKeyboard() && action !== 'save') return;
    const done = run(action);
    if (NEVER_CONSUMED.has(action)) return;
    if (done || !CONSUMED_ONLY_WHEN_DONE.has(action)) e.preventDefault();
  };
  win.addEventListener('keydown', onKey);
  return () => win.removeEventListener('keydown', onKey);
}

// The writing side: an uncontrolled contentEditable. Its markup is set once
// per card (and when text comes back from elsewhere); every edit reports the
// sanitised HTML.

import { forwardRef, useCallback, useImperativeHandle, useLayoutEffect, useRef, useState } from 'react';
import { TEXT_SIZE_STYLE } from './editorState';
import { bold, caretToPoint, followCardLink, insertTransfer } from './richText';
import { watchCardHtml, type LiveCardHtml } from './liveHtml';
import { cardHtmlOf, sanitizeCardHtml } from './sanitize';
import type { TextSize } from '../meta/types';

export interface WritingAreaHandle {
  element(): HTMLDivElement | null;
  /** Reads the area after a command changed it. */
  commit(): void;
}

export interface WritingAreaProps {
  html: string;
  /** Changes whenever `html` must replace what the area shows. */
  version: number;
  textSize: TextSize;
  onChange(html: string): void;
  /** Type sizes per text size; the card face's unless given. */
  sizes?: Record<TextSize, { fontSize: number; lineHeight: number }>;
}

/** No list and only blank text: the placeholder shows. Stops at the first word rather than joining the whole text. */
export function isEmpty(el: HTMLElement): boolean {
  if (el.querySelector('li')) return false;
  const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  for (let n = walk.nextNode(); n; n = walk.nextNode()) if (/\S/.test(n.nodeValue ?? '')) return false;
  return true;
}

export const WritingArea = forwardRef<WritingAreaHandle, WritingAreaProps>(function WritingArea(
  { html, version, textSize, onChange, sizes = TEXT_SIZE_STYLE },
  ref,
) {
  const area = useRef<HTMLDivElement>(null);
  const [empty, setEmpty] = useState(html === '');
  const draggingOwnText = useRef(false);
  const live = useRef<LiveCardHtml | null>(null);

  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    const watch = watchCardHtml(el);
    live.current = watch;
    return () => {
      watch.disconnect();
      live.current = null;
    };
  }, []);

  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    el.innerHTML = sanitizeCardHtml(html);
    setEmpty(isEmpty(el));
    // Only a new version replaces the area; its own edits never come back in.
  }, [version]); // eslint-disable-line react-hooks/exhaustive-deps

  const commit = useCallback(() => {
    const el = area.current;
    if (!el) return;
    setEmpty(isEmpty(el));
    onChange(live.current ? live.current.read() : cardHtmlOf(el));
  }, [onChange]);

  useImperativeHandle(ref, () => ({ element: () => area.current, commit }), [commit]);

  const style = sizes[textSize];
  // The placeholder is drawn by the stylesheet from aria-placeholder while the area is empty.
  return (
    <div
      ref={area}
      className={empty ? 'lum-card-writing is-empty' : 'lum-card-writing'}
      contentEditable
      suppressContentEditableWarning
      role="textbox"
      aria-multiline="true"
      aria-label="Card text"
      aria-placeholder="Notes, bullets, observations…"
      spellCheck
      style={{ fontSize: style.fontSize, lineHeight: style.lineHeight }}
      onInput={commit}
      onKeyDown={(e) => {
        if ((e.metaKey || e.ctrlKey) && !e.shiftKey && !e.altKey && e.key.toLowerCase() === 'b') {
          e.preventDefault();
          if (area.current) bold(area.current);
          commit();
        }
      }}
      onPaste={(e) => {
        e.preventDefault();
        if (insertTransfer(e.clipboardData)) commit();
      }}
      onDragStart={() => {
        draggingOwnText.current = true;
      }}
      onDragEnd={() => {
        draggingOwnText.current = false;
      }}
      onDrop={(e) => {
        // Moving text within the area is the engine's own edit; only outside content is sanitised in.
        if (draggingOwnText.current) return;
        e.preventDefault();
        area.current?.focus();
        caretToPoint(e.clientX, e.clientY);
        if (insertTransfer(e.dataTransfer)) commit();
      }}
      onClick={(e) => {
        const link = (e.target as Element).closest?.('a');
        if (!link || !area.current?.contains(link)) return;
        e.preventDefault();
        void followCardLink(link.getAttribute('href'));
      }}
    />
  );
});

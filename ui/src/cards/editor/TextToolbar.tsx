// The writing side's toolbar: bold, bullet list, link (with its inline row)
// and the two text size steps.

import { useRef, useState } from 'react';
import { linkAddress } from './editorState';
import { iconClass } from './icons';
import { bold, bulletList, insertLink, selectionIn } from './richText';
import type { TextSize } from '../meta/types';

export interface TextToolbarProps {
  textSize: TextSize;
  area(): HTMLDivElement | null;
  /** The area changed through a command. */
  onEdited(): void;
  onTextSizeStep(by: -1 | 1): void;
  /** Title of the link button. */
  linkTitle?: string;
}

export function TextToolbar({ textSize, area, onEdited, onTextSizeStep, linkTitle = 'Link' }: TextToolbarProps) {
  const [linkText, setLinkText] = useState<string | null>(null);
  const saved = useRef<Range | null>(null);

  const run = (command: (el: HTMLDivElement) => void): void => {
    const el = area();
    if (!el) return;
    command(el);
    onEdited();
  };

  const closeLink = (): void => {
    setLinkText(null);
    saved.current = null;
  };

  const addLink = (): void => {
    const address = linkAddress(linkText ?? '');
    const range = saved.current;
    closeLink();
    if (address === null) return;
    run((el) => insertLink(el, range, address));
  };

  // Buttons keep the caret where it is in the writing area.
  const keepSelection = (e: React.MouseEvent): void => e.preventDefault();

  return (
    <div className="lum-card-toolbar">
      <div className="lum-card-toolbar-row" role="toolbar" aria-label="Text">
        <button type="button" className="lum-tb-btn lum-tb-bold" title="Bold (⌘B)" aria-label="Bold" onMouseDown={keepSelection} onClick={() => run(bold)}>
          B
        </button>
        <button type="button" className="lum-tb-btn" title="Bullet list" aria-label="Bullet list" onMouseDown={keepSelection} onClick={() => run(bulletList)}>
          •
        </button>
        <button
          type="button"
          className={`lum-tb-btn ${iconClass('link')}`}
          title={linkTitle}
          aria-label={linkTitle}
          onMouseDown={keepSelection}
          onClick={() => {
            const el = area();
            saved.current = el ? selectionIn(el) : null;
            setLinkText('https://');
          }}
        />
        <button
          type="button"
          className="lum-tb-btn lum-tb-push"
          title="Smaller text"
          aria-label="Smaller text"
          disabled={textSize === 'sm'}
          onMouseDown={keepSelection}
          onClick={() => onTextSizeStep(-1)}
        >
          A−
        </button>
        <button
          type="button"
          className="lum-tb-btn"
          title="Larger text"
          aria-label="Larger text"
          disabled={textSize === 'xl'}
          onMouseDown={keepSelection}
          onClick={() => onTextSizeStep(1)}
        >
          A+
        </button>
      </div>
      {linkText !== null && (
        <div className="lum-card-link-row">
          <input
            autoFocus
            type="text"
            aria-label="Link address"
            placeholder="https://…"
            value={linkText}
            onChange={(e) => setLinkText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault();
                addLink();
              } else if (e.key === 'Escape') {
                // Escape here cancels the link, not the whole card.
                e.preventDefault();
                e.stopPropagation();
                e.nativeEvent.stopImmediatePropagation();
                closeLink();
                area()?.focus();
              }
            }}
          />
          <button type="button" onClick={addLink}>
            Add
          </button>
          <button type="button" onClick={closeLink}>
            Cancel
          </button>
        </div>
      )}
    </div>
  );
}

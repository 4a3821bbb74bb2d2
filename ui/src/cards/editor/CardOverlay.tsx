// The card overlay of the main window: one card over a dimmed layer, with
// close, previous/next, the position badge, delete and Ctrl + wheel zoom.
// Escape reaches the shell's own key handling, which closes the card. While
// the drawing editor is open its keys are its own.

import { useEffect, useRef, useState } from 'react';
import { CardEditor } from './CardEditor';
import { zoomed } from './editorState';
import { iconClass } from './icons';
import { isTypingTarget } from '../../space/shell/globalKeys';
import { drawingOwnsKeyboard } from '../drawing/keyboardOwner';

export const DELETE_CARD_TEXT =
  'Delete this card permanently?\n\nThe drawing, notes, tags, and search phrases on this card will be lost. This cannot be undone.';

export interface CardOverlayProps {
  cardId: string;
  isOrphan: boolean;
  onClose(): void;
  onDelete(): void;
  onPlaceOnGlobe?: () => void;
  onMoveToDifferentGlobe?: () => void;
  onDraftInNewWindow?: () => void;
  onPrev?: () => void;
  onNext?: () => void;
  position: { index: number; total: number } | null;
  autoFocusTitle?: boolean;
  confirm?: (text: string) => boolean;
  onSavePdf?: () => Promise<void>;
}

// Lives as long as the document and applies to every card opened afterwards.
let overlayScale = 1;

export function CardOverlay(props: CardOverlayProps) {
  const { cardId, isOrphan, onClose, onDelete, onPrev, onNext, position, confirm = (t) => window.confirm(t) } = props;
  const [scale, setScale] = useState(overlayScale);
  const layer = useRef<HTMLDivElement>(null);
  const nav = useRef({ onPrev, onNext });
  nav.current = { onPrev, onNext };

  useEffect(() => {
    const onKey = (e: KeyboardEvent): void => {
      if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
      if (e.metaKey || e.ctrlKey || e.altKey || isTypingTarget(document.activeElement) || drawingOwnsKeyboard()) return;
      const go = e.key === 'ArrowLeft' ? nav.current.onPrev : nav.current.onNext;
      if (!go) return;
      e.preventDefault();
      go();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  useEffect(() => {
    const el = layer.current;
    if (!el) return;
    // Non-passive, so the page itself does not zoom.
    const onWheel = (e: WheelEvent): void => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      overlayScale = zoomed(overlayScale, e.deltaY, { width: window.innerWidth, height: window.innerHeight });
      setScale(overlayScale);
    };
    el.addEventListener('wheel', onWheel, { passive: false });
    return () => el.removeEventListener('wheel', onWheel);
  }, []);

  return (
    <div
      ref={layer}
      className="lum-card-overlay"
      role="dialog"
      aria-modal="true"
      aria-label="Card"
      onPointerDown={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      {position && position.total > 1 && (
        <div className="lum-card-badge" aria-label="Card position">
          {`${position.index}/${position.total}`}
        </div>
      )}
      {onPrev && (
        <button type="button" className="lum-card-nav lum-card-prev" title="Previous card" aria-label="Previous card" onClick={onPrev}>
          ‹
        </button>
      )}
      {onNext && (
        <button type="button" className="lum-card-nav lum-card-next" title="Next card" aria-label="Next card" onClick={onNext}>
          ›
        </button>
      )}
      <CardEditor
        key={cardId}
        id={cardId}
        isOrphan={isOrphan}
        onPlaceOnGlobe={isOrphan ? props.onPlaceOnGlobe : undefined}
        onMoveToDifferentGlobe={props.onMoveToDifferentGlobe}
        onDraftInNewWindow={props.onDraftInNewWindow}
        autoFocusTitle={props.autoFocusTitle}
        onSavePdf={props.onSavePdf}
        style={scale === 1 ? undefined : { transform: `scale(${scale})` }}
        before={
          <button type="button" className={`lum-card-close ${iconClass('close')}`} title="Close (Esc)" aria-label="Close (Esc)" onClick={onClose} />
        }
        after={
          <button
            type="button"
            className={`lum-card-trash ${iconClass('trash')}`}
            title="Delete this card"
            aria-label="Delete this card"
            onClick={() => {
              if (confirm(DELETE_CARD_TEXT)) onDelete();
            }}
          />
        }
      />
    </div>
  );
}

// The confirmation before a globe or cube is deleted, optionally with its cards.

import { useEffect, useRef, useState } from 'react';

export interface DeleteConfirmationProps {
  kind: 'globe' | 'cube';
  /** The item the dialog is for; ticking resets whenever it changes. */
  itemId: string;
  title: string;
  cardCount: number;
  onCancel(): void;
  onConfirm(deleteCards: boolean): void;
}

const cardsWord = (n: number) => (n === 1 ? 'card' : 'cards');

export function deleteTexts(kind: 'globe' | 'cube', title: string, n: number, ticked: boolean) {
  const noun = kind;
  const cards = cardsWord(n);
  let body: string;
  if (n === 0) body = `This ${noun} has no cards on it. Only the ${noun} itself will be removed.`;
  else if (ticked) body = `The ${noun} AND its ${n} ${cards} will be permanently deleted. Drawings, notes, tags, and search phrases on those cards will be lost.`;
  else if (kind === 'globe') body = `The ${n} ${cards} will move to the staging tray (safe). The globe itself — its color, position, and any attached icon — will be gone.`;
  else body = `The ${n} ${cards} will move to the staging tray (safe). The cube itself — its title and position — will be gone.`;
  return {
    title: `Delete ${noun} "${title}"?`,
    body,
    checkbox: n > 0 ? `Also delete all ${n} ${cards} permanently` : null,
    confirm: ticked && n > 0 ? `Delete ${noun} + ${n} ${cards}` : `Delete ${noun}`,
  };
}

export function DeleteConfirmation({ kind, itemId, title, cardCount, onCancel, onConfirm }: DeleteConfirmationProps) {
  const [ticked, setTicked] = useState(false);
  const cancel = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    setTicked(false);
    cancel.current?.focus();
  }, [itemId]);
  useEffect(() => {
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        onCancel();
      }
    };
    window.addEventListener('keydown', key, true);
    return () => window.removeEventListener('keydown', key, true);
  }, [onCancel]);
  const t = deleteTexts(kind, title, cardCount, ticked);
  return (
    <div className="lum-modal-backdrop" onPointerDown={(e) => e.target === e.currentTarget && onCancel()}>
      <div className="lum-modal" role="dialog" aria-modal="true" aria-label={t.title}>
        <h2 className="lum-modal__title">{t.title}</h2>
        <p className="lum-modal__body">{t.body}</p>
        {t.checkbox && (
          <label className="lum-modal__check">
            <input type="checkbox" checked={ticked} onChange={(e) => setTicked(e.target.checked)} />
            {t.checkbox}
          </label>
        )}
        {ticked && cardCount > 0 && <p className="lum-modal__warning">This cannot be undone.</p>}
        <div className="lum-modal__buttons">
          <button ref={cancel} type="button" className="lum-button" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className={`lum-button${ticked ? ' is-destructive' : ''}`} onClick={() => onConfirm(ticked && cardCount > 0)}>
            {t.confirm}
          </button>
        </div>
      </div>
    </div>
  );
}

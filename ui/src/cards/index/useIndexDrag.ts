// Pressing and dragging a card thumbnail between rows. The press is kept in
// a ref; only the drop target and the dragged card go through React state,
// and the ghost label is moved directly.

import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import type { Id } from '../../space/state/types';
import { dragStarted, isRowFull, landingCard, type IndexRow, type RowKind } from './rows';

export interface DropTarget {
  rowId: Id;
  kind: RowKind;
  /** The card the dragged one lands before; null for the end. */
  beforeId: Id | null;
  full: boolean;
}

interface Press {
  cardId: Id;
  rowId: Id;
  x: number;
  y: number;
  headline: string;
  started: boolean;
  pointerId: number;
}

export interface DragHandlers {
  onOpen(cardId: Id): void;
  onDropOnGlobe(cardId: Id, row: IndexRow, beforeId: Id | null): void;
  onDropOnCube(cardId: Id, row: IndexRow): void;
}

export interface IndexDrag {
  draggingId: Id | null;
  target: DropTarget | null;
  ghostRef: RefObject<HTMLDivElement | null>;
  ghostText: string;
  onThumbPointerDown(e: ReactPointerEvent, cardId: Id, rowId: Id, headline: string): void;
}

const GHOST_OFFSET = 12;

function sameTarget(a: DropTarget | null, b: DropTarget | null): boolean {
  return a === b || (!!a && !!b && a.rowId === b.rowId && a.beforeId === b.beforeId && a.full === b.full);
}

/** Reads the row under the pointer and its thumbnails' centres from the page. */
function targetAt(x: number, y: number, rows: readonly IndexRow[], press: Press): DropTarget | null {
  const rowEl = document.elementFromPoint(x, y)?.closest<HTMLElement>('[data-index-row]');
  const row = rows.find((r) => r.id === rowEl?.dataset.indexRow);
  if (!row || !rowEl) return null;
  const full = isRowFull(row, press.rowId);
  if (row.kind === 'cube' || full) return { rowId: row.id, kind: row.kind, beforeId: null, full };
  const centres = Array.from(rowEl.querySelectorAll<HTMLElement>('[data-index-card]')).map((el) => {
    const r = el.getBoundingClientRect();
    return { cardId: el.dataset.indexCard ?? '', x: r.left + r.width / 2 };
  });
  return { rowId: row.id, kind: row.kind, beforeId: landingCard(centres, x, press.cardId), full };
}

export function useIndexDrag(rows: readonly IndexRow[], handlers: DragHandlers): IndexDrag {
  const press = useRef<Press | null>(null);
  const targetRef = useRef<DropTarget | null>(null);
  const ghostRef = useRef<HTMLDivElement | null>(null);
  const [draggingId, setDraggingId] = useState<Id | null>(null);
  const [target, setTarget] = useState<DropTarget | null>(null);
  const [ghostText, setGhostText] = useState('');
  const latest = useRef({ rows, handlers });
  latest.current = { rows, handlers };
  const detach = useRef<(() => void) | null>(null);

  const end = useCallback(() => {
    detach.current?.();
    detach.current = null;
    press.current = null;
    targetRef.current = null;
    setDraggingId(null);
    setTarget(null);
    document.body.classList.remove('lum-index-dragging');
  }, []);

  useEffect(() => end, [end]);

  const onThumbPointerDown = useCallback(
    (e: ReactPointerEvent, cardId: Id, rowId: Id, headline: string) => {
      if (e.button !== 0) return;
      end();
      press.current = { cardId, rowId, x: e.clientX, y: e.clientY, headline, started: false, pointerId: e.pointerId };

      const move = (ev: PointerEvent) => {
        const p = press.current;
        if (!p || ev.pointerId !== p.pointerId) return;
        if (!p.started) {
          if (!dragStarted(p, { x: ev.clientX, y: ev.clientY })) return;
          p.started = true;
          setDraggingId(p.cardId);
          setGhostText(p.headline);
          document.body.classList.add('lum-index-dragging');
        }
        ev.preventDefault();
        const ghost = ghostRef.current;
        if (ghost) ghost.style.transform = `translate(${ev.clientX + GHOST_OFFSET}px, ${ev.clientY + GHOST_OFFSET}px)`;
        const next = targetAt(ev.clientX, ev.clientY, latest.current.rows, p);
        if (!sameTarget(next, targetRef.current)) {
          targetRef.current = next;
          setTarget(next);
        }
      };
      const up = (ev: PointerEvent) => {
        const p = press.current;
        if (!p || ev.pointerId !== p.pointerId) return;
        const t = p.started ? targetAt(ev.clientX, ev.clientY, latest.current.rows, p) : null;
        end();
        const h = latest.current.handlers;
        if (!p.started) return h.onOpen(p.cardId);
        const row = t && !t.full ? latest.current.rows.find((r) => r.id === t.rowId) : undefined;
        if (!row || !t) return;
        if (row.kind === 'globe') h.onDropOnGlobe(p.cardId, row, t.beforeId);
        else h.onDropOnCube(p.cardId, row);
      };
      const key = (ev: KeyboardEvent) => {
        if (ev.key !== 'Escape') return;
        ev.stopPropagation();
        end();
      };
      // A cancelled pointer or a window losing focus ends the drag without a drop.
      const cancel = () => end();
      window.addEventListener('pointermove', move);
      window.addEventListener('pointerup', up);
      window.addEventListener('pointercancel', cancel);
      window.addEventListener('keydown', key, true);
      window.addEventListener('blur', cancel);
      detach.current = () => {
        window.removeEventListener('pointermove', move);
        window.removeEventListener('pointerup', up);
        window.removeEventListener('pointercancel', cancel);
        window.removeEventListener('keydown', key, true);
        window.removeEventListener('blur', cancel);
      };
    },
    [end],
  );

  return { draggingId, target, ghostRef, ghostText, onThumbPointerDown };
}

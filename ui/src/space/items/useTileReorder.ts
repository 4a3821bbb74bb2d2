// Reordering a focused view's flat card tiles by dragging: a press and more
// than 5 px of movement carries a ghost of the tile; the gap is the tile
// under the pointer's left (before) or right (after) half; a release without
// movement opens the card.

import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { Id } from '../state/types';
import { gapAt, reorderTarget } from './geometry/sphere';
import { moveGhost, tileSideAt, trackPointer, type TileSide } from './pointer';

export interface TileDrag {
  from: number;
  over: TileSide | null;
}

export function useTileReorder(cardIds: readonly Id[], onReorder?: (from: number, to: number) => void, onCardClick?: (cardId: Id) => void) {
  const [drag, setDrag] = useState<TileDrag | null>(null);
  const tiles = useRef<(HTMLDivElement | null)[]>([]);
  const ghost = useRef<HTMLDivElement>(null);

  const press = (i: number, e: ReactPointerEvent) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    const cardId = cardIds[i];
    let over: TileSide | null = null;
    trackPointer(e.nativeEvent, {
      threshold: 5,
      onDragStart: () => setDrag({ from: i, over: null }),
      onDragMove: (ev) => {
        moveGhost(ghost.current, ev);
        const next = tileSideAt(tiles.current, ev.clientX, ev.clientY);
        if (next?.index !== over?.index || next?.right !== over?.right) {
          over = next;
          setDrag({ from: i, over: next });
        }
      },
      onDragEnd: () => {
        setDrag(null);
        if (!over) return;
        const to = reorderTarget(i, gapAt(over.index, over.right));
        if (to !== null) onReorder?.(i, to);
      },
      onClick: () => onCardClick?.(cardId),
      onCancel: () => setDrag(null),
    });
  };

  const tileRef = (i: number) => (el: HTMLDivElement | null) => {
    tiles.current[i] = el;
  };

  return { drag, ghost, press, tileRef };
}

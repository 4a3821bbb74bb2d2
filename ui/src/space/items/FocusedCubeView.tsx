// The focused cube: turning large with its cards on the faces, or its cards
// in a row for reordering.

import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import type { Cube as CubeRecord, Id } from '../state/types';
import { CardFace } from './Globe';
import { Cube } from './Cube';
import { BackButton } from './FocusedGlobeView';
import { CUBE_SIDE } from './geometry/sizes';
import { SendPopover, type UniverseRow } from './SendPopover';
import { useTileReorder } from './useTileReorder';

export type CubeView = 'cube' | 'grid';

export interface FocusedCubeViewProps {
  cube: CubeRecord;
  view: CubeView;
  still: boolean;
  universes: readonly UniverseRow[];
  shake?: boolean;
  matchedCardIds?: ReadonlySet<Id>;
  alertCardIds?: ReadonlySet<Id>;
  highlightCardIds?: ReadonlySet<Id>;
  present?: ReactNode;
  onViewChange(view: CubeView): void;
  onUnfocus(): void;
  onDelete(): void;
  onTitleChange(title: string): void;
  onCardClick(cardId: Id): void;
  onReorder(from: number, to: number): void;
  onSend?(universeId: string): Promise<string | null>;
  onCopy?(): Promise<string | null>;
}

export function FocusedCubeView(p: FocusedCubeViewProps) {
  const { cube, view } = p;
  return (
    <div className="lum-focused lum-focused--cube">
      <BackButton onClick={p.onUnfocus} title="Back to gallery" />
      <div className="lum-controls">
        {view === 'grid' ? (
          <button type="button" className="lum-control is-active" title="PACK — fold the cards back into the cube" onClick={() => p.onViewChange('cube')}>
            PACK
          </button>
        ) : (
          <button type="button" className="lum-control" title="UNPACK — lay this cube’s cards out in a line" onClick={() => p.onViewChange('grid')}>
            UNPACK
          </button>
        )}
        <SendPopover kind="cube" universes={p.universes} onSend={p.onSend} onCopy={p.onCopy} />
        {p.present}
        <button type="button" className="lum-control lum-control--danger" title="Delete this cube (cards move to staging tray)" aria-label="Delete cube" onClick={p.onDelete}>
          ✕
        </button>
      </div>
      <div className="lum-focused__stage">
        {view === 'cube' ? (
          <Cube
            cube={cube}
            side={CUBE_SIDE.focused}
            paused={p.still}
            shake={p.shake}
            revealContent
            pauseOnHover
            alertCardIds={p.alertCardIds}
            highlightCardIds={p.highlightCardIds}
            matchedCardIds={p.matchedCardIds}
            onFaceClick={p.onCardClick}
            onTitleChange={p.onTitleChange}
          />
        ) : (
          <CubeRow {...p} />
        )}
      </div>
    </div>
  );
}

const TILE_W = 170;
const TILE_H = 96;

function CubeRow(p: FocusedCubeViewProps) {
  const { cube } = p;
  const { drag, ghost, press, tileRef } = useTileReorder(cube.cardIds, p.onReorder, p.onCardClick);

  if (cube.cardIds.length === 0) {
    return (
      <div className="lum-cube-row lum-cube-row--empty" data-drop-cube={cube.id}>
        No cards on this cube yet — drag cards from the tray onto it.
      </div>
    );
  }

  return (
    <div className="lum-cube-row" data-drop-cube={cube.id}>
      {cube.cardIds.map((cardId, i) => (
        <div
          key={cardId}
          ref={tileRef(i)}
          className={`lum-grid-tile lum-grid-tile--row${drag?.from === i ? ' is-dragged' : ''}`}
          style={{ width: TILE_W, height: TILE_H }}
          onPointerDown={(e) => press(i, e)}
        >
          <CardFace cardId={cardId} index={i} className="lum-tile is-clickable" title="Click to open · drag to reorder" />
          {drag?.over?.index === i && <div className={`lum-gap-bar lum-gap-bar--${drag.over.right ? 'after' : 'before'}`} style={{ height: TILE_H + 8 }} />}
        </div>
      ))}
      {drag &&
        createPortal(
          <div ref={ghost} className="lum-grid-ghost" style={{ width: TILE_W, height: TILE_H }}>
            <CardFace cardId={cube.cardIds[drag.from]} index={drag.from} className="lum-tile" />
          </div>,
          document.body,
        )}
    </div>
  );
}

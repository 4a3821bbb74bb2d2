// A cube of up to six cards, one per face, tumbling: once about the vertical
// axis over the first half of its cycle, once about the horizontal one over
// the second. The focused cube is built from elements; gallery cubes are
// drawn on a 2D surface (CubeCanvas).

import { memo, type CSSProperties } from 'react';
import type { Cube as CubeRecord, Id } from '../state/types';
import { cardLabel, drawingUrl, useCardSummary } from './cardSummaries';
import { CubeCanvas } from './CubeCanvas';
import { EditableTitle } from './EditableTitle';
import { MOTION } from './geometry/sizes';

export interface CubeProps {
  cube: CubeRecord;
  side: number;
  paused?: boolean;
  selected?: boolean;
  /** A dragged tray card would land on it. */
  highlighted?: boolean;
  shake?: boolean;
  /** The focused view's cube: built from elements with clickable faces. Otherwise drawn on a 2D surface. */
  revealContent?: boolean;
  pauseOnHover?: boolean;
  alertCardIds?: ReadonlySet<Id>;
  highlightCardIds?: ReadonlySet<Id>;
  matchedCardIds?: ReadonlySet<Id>;
  alertState?: 'alert' | 'highlight' | null;
  /** Device pixels per stage unit for a cube drawn on a 2D surface. */
  resolution?: number;
  onFaceClick?(cardId: Id): void;
  onTitleChange?(title: string): void;
}

/** Face i: front, right, back, left, top, bottom. */
export const FACE_TURNS = ['rotateY(0deg)', 'rotateY(90deg)', 'rotateY(180deg)', 'rotateY(-90deg)', 'rotateX(90deg)', 'rotateX(-90deg)'];

const NO_IDS: ReadonlySet<Id> = new Set();

function CubeImpl(props: CubeProps) {
  const { cube, side } = props;
  const alerts = props.alertCardIds ?? NO_IDS;
  const highlights = props.highlightCardIds ?? NO_IDS;
  const matched = props.matchedCardIds ?? NO_IDS;
  const cls = [
    'lum-cube',
    props.selected && 'is-selected',
    props.highlighted && 'is-drop-target',
    props.shake && 'is-shaking',
    props.pauseOnHover && 'pause-on-hover',
    props.alertState && `is-${props.alertState}`,
  ]
    .filter(Boolean)
    .join(' ');
  const title = (
    <EditableTitle
      className="lum-cube__title"
      title={cube.title}
      placeholder="Untitled"
      editable={!!props.onTitleChange}
      onCommit={(t) => props.onTitleChange?.(t)}
    />
  );
  if (!props.revealContent) {
    // Gallery cubes are drawn on one surface around zero-size boxes at their
    // centre (an element box over a neighbour's surface would cost a layer).
    return (
      <div className={`${cls} lum-cube--flat`} style={{ '--side': `${side}px` } as CSSProperties} data-cube={cube.id}>
        {/* Painted before the surface, which is transparent around the cube, so it needs no layer of its own. */}
        {title}
        <div className="lum-cube__body" data-drop-cube={cube.id}>
          {props.alertState === 'alert' && <div className="lum-cube__glow" />}
          <CubeCanvas
            cardIds={cube.cardIds}
            side={side}
            moving={!props.paused}
            selected={!!props.selected}
            resolution={props.resolution ?? window.devicePixelRatio ?? 1}
            alerts={alerts}
            highlights={highlights}
            matched={matched}
          />
        </div>
      </div>
    );
  }
  return (
    <div className={cls} style={{ '--side': `${side}px` } as CSSProperties} data-cube={cube.id}>
      <div className="lum-cube__body" data-drop-cube={cube.id} style={{ width: side, height: side }}>
        <div className="lum-cube__tilt">
          <div className="lum-cube__tumble" style={{ animationDuration: `${MOTION.cubeTumble}s`, animationPlayState: props.paused ? 'paused' : undefined }}>
            {FACE_TURNS.map((turn, i) => {
              const cardId = cube.cardIds[i];
              const mark = cardId === undefined ? '' : alerts.has(cardId) ? ' is-alert' : highlights.has(cardId) ? ' is-highlight' : '';
              return (
                <div
                  key={i}
                  className={`lum-cube__face${cardId === undefined ? ' is-empty' : ''}${mark}${cardId !== undefined && matched.has(cardId) ? ' is-match' : ''}`}
                  style={{ transform: `${turn} translateZ(${side / 2}px)` }}
                >
                  {cardId !== undefined && <CubeFace cardId={cardId} index={i} reveal onClick={props.onFaceClick} />}
                </div>
              );
            })}
          </div>
        </div>
      </div>
      {title}
    </div>
  );
}

export const Cube = memo(CubeImpl);

function CubeFace({ cardId, index, reveal, onClick }: { cardId: Id; index: number; reveal: boolean; onClick?(cardId: Id): void }) {
  const s = useCardSummary(cardId);
  const url = drawingUrl(s);
  const label = cardLabel(s, index);
  return (
    <div className={`lum-cube__card${onClick ? ' is-clickable' : ''}`} data-card={cardId} onClick={onClick ? () => onClick(cardId) : undefined}>
      {url && <img className="lum-tile__img" src={url} alt="" draggable={false} />}
      {(reveal || !url) && <div className={url ? 'lum-tile__label' : 'lum-cube__headline'}>{label}</div>}
    </div>
  );
}

// A cube of up to six cards, one per face, tumbling: once about the vertical
// axis over the first half of its cycle, once about the horizontal one over
// the second. Every cube is drawn on a 2D surface (CubeCanvas); the focused
// one takes clicks on its faces and its title is edited in place.

import { memo, useState, type CSSProperties } from 'react';
import type { Cube as CubeRecord, Id } from '../state/types';
import { CubeCanvas } from './CubeCanvas';
import { EditableTitle } from './EditableTitle';

export interface CubeProps {
  cube: CubeRecord;
  side: number;
  paused?: boolean;
  selected?: boolean;
  /** A dragged tray card would land on it. */
  highlighted?: boolean;
  shake?: boolean;
  /** The focused view's cube: a box of its side with clickable faces and the title under its reach. */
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

const NO_IDS: ReadonlySet<Id> = new Set();

function CubeImpl(props: CubeProps) {
  const { cube, side } = props;
  const [hovered, setHovered] = useState(false);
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
      <div
        className="lum-cube__body"
        data-drop-cube={cube.id}
        style={{ width: side, height: side }}
        onPointerEnter={props.pauseOnHover ? () => setHovered(true) : undefined}
        onPointerLeave={props.pauseOnHover ? () => setHovered(false) : undefined}
      >
        {props.alertState === 'alert' && <div className="lum-cube__glow" />}
        <div className="lum-cube__centre">
          <CubeCanvas
            cardIds={cube.cardIds}
            side={side}
            moving={!props.paused && !hovered}
            selected={!!props.selected}
            resolution={props.resolution ?? window.devicePixelRatio ?? 1}
            alerts={alerts}
            highlights={highlights}
            matched={matched}
            onFaceClick={props.onFaceClick}
          />
        </div>
      </div>
      {title}
    </div>
  );
}

export const Cube = memo(CubeImpl);

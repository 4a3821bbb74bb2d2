// The staging tray of cards waiting for a place, and the ghost that follows
// a dragged card. Their gestures are CanvasController's.

import { memo, type CSSProperties, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import type { Id } from '../state/types';
import { drawingUrl, useCardSummary } from '../items/cardSummaries';
import type { CardDrag } from './controller';

interface TrayProps {
  trayRef: RefObject<HTMLDivElement | null>;
  marqueeRef: RefObject<HTMLDivElement | null>;
  cardIds: readonly Id[];
  selection: readonly Id[];
  narrow: boolean;
  onCardPress(cardId: Id, e: ReactPointerEvent): void;
  onBackgroundPress(e: ReactPointerEvent): void;
}

export function StagingTray({ trayRef, marqueeRef, cardIds, selection, narrow, onCardPress, onBackgroundPress }: TrayProps) {
  const style: CSSProperties = narrow ? { left: 200, right: 600 } : { left: '50%', transform: 'translateX(-50%)' };
  return (
    <div ref={trayRef} className={`lum-tray${narrow ? ' is-narrow' : ''}`} style={style} onPointerDown={onBackgroundPress} data-tray>
      <div className="lum-tray__head">
        <span className="lum-tray__label">Cards to place</span>
        {selection.length > 0 && <span className="lum-tray__count">{`${selection.length} selected · drag any to move all`}</span>}
      </div>
      <div className="lum-tray__cards">
        {cardIds.map((id) => (
          <TrayCard key={id} cardId={id} selected={selection.includes(id)} onPress={onCardPress} />
        ))}
      </div>
      {/* The tray is moved with a transform, which would make it the frame of a
          fixed box: the marquee lives on the body to follow the pointer exactly. */}
      {createPortal(<div ref={marqueeRef} className="lum-marquee" />, document.body)}
    </div>
  );
}

const TrayCard = memo(function TrayCard({ cardId, selected, onPress }: { cardId: Id; selected: boolean; onPress(cardId: Id, e: ReactPointerEvent): void }) {
  const s = useCardSummary(cardId);
  const url = drawingUrl(s);
  return (
    <div className={`lum-tray-card${selected ? ' is-selected' : ''}`} data-tray-card={cardId} title="Click to edit · drag onto a globe to place" onPointerDown={(e) => onPress(cardId, e)}>
      <div className="lum-tray-card__thumb">{url && <img src={url} alt="" draggable={false} />}</div>
      <div className="lum-tray-card__headline">{s.headline.trim() || 'Untitled'}</div>
    </div>
  );
});

export function CardGhost({ ghostRef, drag }: { ghostRef: RefObject<HTMLDivElement | null>; drag: CardDrag }) {
  const s = useCardSummary(drag.ids[0]);
  const url = drawingUrl(s);
  return (
    <div ref={ghostRef} className="lum-card-ghost" style={{ transform: `translate(${drag.x}px, ${drag.y}px)` }}>
      <div className="lum-card-ghost__card">
        {url && <img src={url} alt="" draggable={false} />}
        <div className="lum-tray-card__headline">{s.headline.trim() || 'Untitled'}</div>
        {drag.group && <div className="lum-card-ghost__count">{`${drag.ids.length} cards`}</div>}
      </div>
      <div className="lum-card-ghost__caption">Drop on a globe or cube</div>
    </div>
  );
}

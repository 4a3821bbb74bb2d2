// A globe: card tiles on a turning wireframe sphere inside slanted rings, or,
// in the focused view's "grid", the cards laid out flat for reordering. The
// focused globe is built from elements (its tiles are clickable); gallery and
// small globes are drawn on one 2D surface (SphereCanvas).

import { memo, useMemo, type CSSProperties } from 'react';
import type { ThemeMode } from '../state/colours';
import type { Globe as GlobeRecord, Id } from '../state/types';
import { cardLabel, drawingUrl, excerpt, useCardSummary } from './cardSummaries';
import type { AlertState, GlobeColours } from './displayColours';
import { EditableTitle } from './EditableTitle';
import { GLOBE_DIMS, spinSeconds, type GlobeSize } from './geometry/sizes';
import { createPortal } from 'react-dom';
import { GRID_GAP, gridCell, sphereTileCount, tilePositions, tileTransform } from './geometry/sphere';
import { ringArc, wireframePaths } from './geometry/wireframe';
import { SphereCanvas } from './SphereCanvas';
import { useTileReorder } from './useTileReorder';

export type GlobeView = 'sphere' | 'grid';

export interface GlobeProps {
  globe: GlobeRecord;
  size: GlobeSize;
  view?: GlobeView;
  colours: GlobeColours;
  /** The tiles stop turning. */
  paused?: boolean;
  /** Moons turn the other way. */
  reverse?: boolean;
  matchedCardIds?: ReadonlySet<Id>;
  searchMatch?: boolean;
  alertCardIds?: ReadonlySet<Id>;
  highlightCardIds?: ReadonlySet<Id>;
  alertState?: AlertState;
  selected?: boolean;
  mode?: ThemeMode;
  /** Device pixels per stage unit for globes drawn on a 2D surface. */
  resolution?: number;
  titleEditable?: boolean;
  onTitleChange?(title: string): void;
  onCardClick?(cardId: Id): void;
  onReorder?(from: number, to: number): void;
  onRingClick?(): void;
  onWireframeClick?(): void;
}

const NO_IDS: ReadonlySet<Id> = new Set();

function GlobeImpl(props: GlobeProps) {
  const { globe, size, view = 'sphere', colours, selected, alertState } = props;
  const d = GLOBE_DIMS[size];
  const grid = size === 'focused' && view === 'grid';
  const ringsShown = globe.ringsVisible !== false && !globe.private && !grid;
  const style = {
    '--ring': colours.ring,
    '--wire': colours.wireframe,
    width: d.boxW,
    height: d.boxH,
  } as CSSProperties;
  if (size !== 'focused') {
    return (
      // Zero-size boxes at the globe's centre: an element box lying over a
      // neighbour's surface would cost a compositing layer even unpainted.
      <div className={`lum-globe lum-globe--${size} lum-globe--flat${alertState ? ` is-${alertState}` : ''}`} data-globe={globe.id}>
        <div className="lum-globe__orb" data-drop-globe={globe.id}>
          {alertState === 'alert' && <div className="lum-globe__glow" />}
          <SphereCanvas
            cardIds={globe.private ? null : globe.cardIds}
            count={sphereTileCount(globe.cardIds.length, !!globe.private)}
            size={size}
            wire={colours.wireframe}
            ring={ringsShown ? colours.ring : null}
            title={globe.title}
            mode={props.mode ?? 'space'}
            selected={!!selected}
            reverse={!!props.reverse}
            moving={!(props.paused || props.searchMatch)}
            resolution={props.resolution ?? window.devicePixelRatio ?? 1}
            matched={props.matchedCardIds ?? NO_IDS}
            alerts={props.alertCardIds ?? NO_IDS}
            highlights={props.highlightCardIds ?? NO_IDS}
          />
        </div>
      </div>
    );
  }
  return (
    <div
      className={`lum-globe lum-globe--${size}${selected ? ' is-selected' : ''}${props.searchMatch ? ' is-match' : ''}${alertState ? ` is-${alertState}` : ''}`}
      style={style}
      data-globe={globe.id}
    >
      <div
        className="lum-globe__orb"
        data-drop-globe={globe.id}
        style={{ width: d.orb, height: d.orb, left: (d.boxW - d.orb) / 2, top: (d.boxW - d.orb) / 2 }}
      >
        {grid ? <GlobeGrid {...props} /> : <Sphere {...props} ringsShown={ringsShown} />}
      </div>
      <EditableTitle
        className="lum-globe__title"
        title={globe.title}
        placeholder="Untitled"
        editable={!!props.titleEditable}
        onCommit={(t) => props.onTitleChange?.(t)}
      />
    </div>
  );
}

export const Globe = memo(GlobeImpl);

function Sphere(props: GlobeProps & { ringsShown: boolean }) {
  const { globe, size, ringsShown } = props;
  const d = GLOBE_DIMS[size];
  const r = d.orb / 2;
  const wire = wireframePaths(r);
  const count = sphereTileCount(globe.cardIds.length, !!globe.private);
  const positions = useMemo(() => tilePositions(count), [count]);
  const stopped = props.paused || props.searchMatch;
  const spin: CSSProperties = {
    animationDuration: `${spinSeconds(size)}s`,
    animationDirection: props.reverse ? 'reverse' : 'normal',
    animationPlayState: stopped ? 'paused' : undefined,
  };
  const box = d.ringOuter + 16;
  const ringSvg = (half: 'back' | 'front') => (
    <svg
      className={`lum-globe__rings lum-globe__rings--${half}`}
      width={box}
      height={box}
      viewBox={`${-box / 2} ${-box / 2} ${box} ${box}`}
      style={{ left: r - box / 2, top: r - box / 2 }}
      aria-hidden={half === 'back'}
    >
      <g transform="rotate(-22)">
        <path className="lum-ring lum-ring--outer" d={ringArc(d.ringOuter / 2, half)} onClick={half === 'front' ? props.onRingClick : undefined} />
        <path className="lum-ring lum-ring--inner" d={ringArc(d.ringInner / 2, half)} />
      </g>
    </svg>
  );
  const matched = props.matchedCardIds ?? NO_IDS;
  const alerts = props.alertCardIds ?? NO_IDS;
  const highlights = props.highlightCardIds ?? NO_IDS;
  return (
    <>
      {props.alertState === 'alert' && <div className="lum-globe__glow" />}
      {ringsShown && ringSvg('back')}
      <div className="lum-globe__halo" onClick={props.onWireframeClick} />
      <svg className="lum-globe__wire" width={d.orb} height={d.orb} viewBox={`${-r} ${-r} ${d.orb} ${d.orb}`} aria-hidden>
        {wire.meridians.map((p, i) => (
          <path key={`m${i}`} d={p} />
        ))}
        {wire.parallels.map((p) => (
          <path key={`p${p.lat}`} d={p.d} className={p.lat === 0 ? 'is-equator' : undefined} />
        ))}
      </svg>
      <div className="lum-globe__scene" style={{ left: r, top: r }}>
        <div className="lum-globe__spin" style={spin}>
          {positions.map((p, i) => {
            const cardId = globe.private ? undefined : globe.cardIds[i];
            return (
              <div
                key={cardId ?? `blank-${i}`}
                className="lum-tile-slot"
                style={{ transform: tileTransform(p, d.radius), width: d.tileW, height: d.tileH, marginLeft: -d.tileW / 2, marginTop: -d.tileH / 2 }}
              >
                {cardId === undefined ? (
                  <div className="lum-tile lum-tile--blank" />
                ) : (
                  <SphereTile
                    cardId={cardId}
                    index={i}
                    size={size}
                    matched={matched.has(cardId)}
                    mark={alerts.has(cardId) ? 'alert' : highlights.has(cardId) ? 'highlight' : null}
                    onClick={props.onCardClick}
                  />
                )}
                <div className="lum-tile__back" />
              </div>
            );
          })}
        </div>
      </div>
      {ringsShown && ringSvg('front')}
      {globe.private && <div className="lum-globe__private" aria-hidden />}
    </>
  );
}

interface TileProps {
  cardId: Id;
  index: number;
  size: GlobeSize;
  matched: boolean;
  mark: 'alert' | 'highlight' | null;
  onClick?(cardId: Id): void;
}

/** A tile of the focused sphere: clicking it opens the card. */
const SphereTile = memo(function SphereTile({ cardId, index, matched, mark, onClick }: TileProps) {
  const cls = `lum-tile${matched ? ' is-match' : ''}${mark ? ` is-${mark}` : ''}${onClick ? ' is-clickable' : ''}`;
  return <CardFace cardId={cardId} index={index} className={cls} onClick={onClick ? () => onClick(cardId) : undefined} />;
});

/** A card as the focused views show it: the drawing with a label, or the headline with the start of its text. */
export function CardFace({ cardId, index, className, onClick, title }: { cardId: Id; index: number; className: string; onClick?: () => void; title?: string }) {
  const s = useCardSummary(cardId);
  const url = drawingUrl(s);
  const label = cardLabel(s, index);
  return (
    <div className={`${className} ${url ? 'has-drawing' : 'has-text'}`} data-card={cardId} onClick={onClick} title={title}>
      {url ? (
        <>
          <img className="lum-tile__img" src={url} alt="" draggable={false} />
          <div className="lum-tile__label">{label}</div>
        </>
      ) : (
        <>
          <div className="lum-tile__headline">{label}</div>
          <div className="lum-tile__text">{excerpt(s.textPlain, 120)}</div>
        </>
      )}
    </div>
  );
}

/** The focused globe's cards laid flat, reordered by dragging. */
function GlobeGrid(props: GlobeProps) {
  const { globe, size } = props;
  const d = GLOBE_DIMS[size];
  const r = d.orb / 2;
  const n = globe.cardIds.length;
  const { drag, ghost, press, tileRef } = useTileReorder(globe.cardIds, props.onReorder, props.onCardClick);
  const matched = props.matchedCardIds ?? NO_IDS;
  const alerts = props.alertCardIds ?? NO_IDS;
  const highlights = props.highlightCardIds ?? NO_IDS;

  const gapBar = (() => {
    if (!drag?.over) return null;
    const cell = gridCell(drag.over.index, n, d.tileW, d.tileH);
    const x = cell.x + (drag.over.right ? d.tileW / 2 + GRID_GAP / 2 : -d.tileW / 2 - GRID_GAP / 2);
    return <div className="lum-gap-bar" style={{ left: r + x - 2, top: r + cell.y - (d.tileH + 8) / 2, height: d.tileH + 8 }} />;
  })();

  return (
    <div className="lum-globe__grid">
      {globe.cardIds.map((cardId, i) => {
        const cell = gridCell(i, n, d.tileW, d.tileH);
        const mark = alerts.has(cardId) ? ' is-alert' : highlights.has(cardId) ? ' is-highlight' : '';
        return (
          <div
            key={cardId}
            ref={tileRef(i)}
            className={`lum-grid-tile${drag?.from === i ? ' is-dragged' : ''}`}
            style={{ left: r + cell.x - d.tileW / 2, top: r + cell.y - d.tileH / 2, width: d.tileW, height: d.tileH }}
            onPointerDown={(e) => press(i, e)}
          >
            <CardFace cardId={cardId} index={i} className={`lum-tile is-clickable${matched.has(cardId) ? ' is-match' : ''}${mark}`} />
          </div>
        );
      })}
      {gapBar}
      {drag &&
        createPortal(
          <div ref={ghost} className="lum-grid-ghost" style={{ width: d.tileW, height: d.tileH }}>
            <CardFace cardId={globe.cardIds[drag.from]} index={drag.from} className="lum-tile" />
          </div>,
          document.body,
        )}
    </div>
  );
}

// The card index ("Globe Grid"): one row per globe and per cube with its
// cards as thumbnails; cards are opened, reordered and moved between rows by
// dragging; each row can be presented, exported and deleted.

import { memo, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { drawingUrl, useCardSummary } from '../../space/items/cardSummaries';
import { themeNeutralColour, DEFAULT_WIREFRAME_FOCUSED, type ThemeMode } from '../../space/state/colours';
import { MAX_CUBE_CARDS, MAX_GLOBE_CARDS } from '../../space/state/limits';
import type { Cube, Globe, Id } from '../../space/state/types';
import { countLine, indexRows, rowCountText, titleOf, UNTITLED, type IndexRow, type RowKind } from './rows';
import { useIndexDrag, type DropTarget } from './useIndexDrag';
import './cardIndex.css';

export interface PdfResult {
  ok: boolean;
  error?: string;
}

export interface CardIndexViewProps {
  globes: readonly Globe[];
  cubes: readonly Cube[];
  mode: ThemeMode;
  onCardClick(cardId: Id): void;
  onGlobeClick(globeId: Id): void;
  onCubeClick(cubeId: Id): void;
  /** Shown as a "Gallery" button when given (the shell may draw its own). */
  onExit?: () => void;
  onMoveCard(cardId: Id, globeId: Id, index: number): void;
  onMoveCardToCube(cardId: Id, cubeId: Id): void;
  onRequestDeleteGlobe(globeId: Id): void;
  onRequestDeleteCube?: (cubeId: Id) => void;
  /** The row's "Present" button; absent: no button. */
  renderPresent?: (row: IndexRow) => ReactNode;
  /** Exports a row as PDF; absent: no "Save as PDF" pill. */
  onSaveAsPdf?: (kind: RowKind, id: Id) => Promise<PdfResult>;
  /** Shows a failure to the user (an alert by default). */
  onAlert?: (text: string) => void;
}

export function CardIndexView(p: CardIndexViewProps) {
  const rows = indexRows(p.globes, p.cubes);
  const drag = useIndexDrag(rows, {
    onOpen: p.onCardClick,
    onDropOnGlobe: (cardId, row, beforeId) => {
      const rest = row.cardIds.filter((id) => id !== cardId);
      const at = beforeId === null ? rest.length : Math.max(0, rest.indexOf(beforeId));
      p.onMoveCard(cardId, row.id, at);
    },
    onDropOnCube: (cardId, row) => p.onMoveCardToCube(cardId, row.id),
  });
  const globeRows = rows.filter((r) => r.kind === 'globe');
  const cubeRows = rows.filter((r) => r.kind === 'cube');
  const rowProps = (row: IndexRow) => ({
    row,
    mode: p.mode,
    target: drag.target?.rowId === row.id ? drag.target : null,
    draggingId: drag.draggingId,
    onThumbPointerDown: drag.onThumbPointerDown,
    onCardClick: p.onCardClick,
    onOpenHost: row.kind === 'globe' ? p.onGlobeClick : p.onCubeClick,
    onDelete: row.kind === 'globe' ? p.onRequestDeleteGlobe : p.onRequestDeleteCube,
    present: p.renderPresent?.(row),
    onSaveAsPdf: p.onSaveAsPdf,
    onAlert: p.onAlert ?? ((text: string) => window.alert(text)),
  });

  return (
    <section className="lum-cindex" data-mode={p.mode} data-dragging={drag.draggingId !== null || undefined}>
      <header className="lum-cindex__header">
        {p.onExit && (
          <button type="button" className="lum-cindex__gallery" title="Back to gallery" onClick={p.onExit}>
            Gallery
          </button>
        )}
        <h2 className="lum-cindex__title">GLOBE GRID MODE</h2>
        <div className="lum-cindex__count">{countLine(p.globes, p.cubes)}</div>
      </header>
      <p className="lum-cindex__hint">
        {drag.draggingId !== null
          ? 'Drop on a sphere row to move the card · gap line shows where it lands'
          : 'Tip: drag any card onto another sphere to move it there'}
      </p>
      <div className="lum-cindex__rows">
        {globeRows.length === 0 && (
          <p className="lum-cindex__empty">No globes yet. Add one from the dock to start collecting cards.</p>
        )}
        {globeRows.map((row) => (
          <Row key={row.id} {...rowProps(row)} />
        ))}
        {cubeRows.map((row) => (
          <Row key={row.id} {...rowProps(row)} />
        ))}
      </div>
      <div className="lum-cindex__ghost" ref={drag.ghostRef} hidden={drag.draggingId === null} aria-hidden="true">
        {drag.ghostText || UNTITLED}
      </div>
    </section>
  );
}

interface RowProps {
  row: IndexRow;
  mode: ThemeMode;
  target: DropTarget | null;
  draggingId: Id | null;
  onThumbPointerDown(e: ReactPointerEvent, cardId: Id, rowId: Id, headline: string): void;
  onCardClick(cardId: Id): void;
  onOpenHost(id: Id): void;
  onDelete?: (id: Id) => void;
  present: ReactNode;
  onSaveAsPdf?: (kind: RowKind, id: Id) => Promise<PdfResult>;
  onAlert(text: string): void;
}

function Row(p: RowProps) {
  const { row, target } = p;
  const title = titleOf(row.title);
  const isGlobe = row.kind === 'globe';
  const n = row.cardIds.length;
  const gapBefore = target && !target.full && isGlobe ? target.beforeId : undefined;
  return (
    <div
      className="lum-cindex__row"
      data-index-row={row.id}
      data-kind={row.kind}
      data-target={target ? (target.full ? 'full' : 'open') : undefined}
    >
      <div className="lum-cindex__head">
        <button
          type="button"
          className="lum-cindex__host"
          title={`Open "${title}" ${isGlobe ? 'in focused view' : 'in cube view'}`}
          onClick={() => p.onOpenHost(row.id)}
        >
          <span className="lum-cindex__host-title">{title}</span>
          <span className="lum-cindex__host-count">{rowCountText(row)}</span>
        </button>
        <div className="lum-cindex__actions">
          {p.onSaveAsPdf && <PdfPill row={row} onSaveAsPdf={p.onSaveAsPdf} onAlert={p.onAlert} />}
          {p.present}
        </div>
        {target?.full && <span className="lum-cindex__full">Full · {isGlobe ? MAX_GLOBE_CARDS : MAX_CUBE_CARDS} max</span>}
      </div>
      <button
        type="button"
        className="lum-cindex__glyph"
        aria-label={`Focus ${row.kind} ${title}`}
        onClick={() => p.onOpenHost(row.id)}
      >
        {isGlobe ? <GlobeGlyph globe={row.host as Globe} mode={p.mode} /> : <CubeGlyph />}
      </button>
      <div className="lum-cindex__strip" role="list">
        {n === 0 && <span className="lum-cindex__none">{isGlobe ? 'No cards on this globe.' : 'No cards on this cube.'}</span>}
        {row.cardIds.map((cardId) => (
          <div role="listitem" key={cardId} className="lum-cindex__slot">
            {gapBefore === cardId && <span className="lum-cindex__gap" aria-hidden="true" />}
            <Thumb
              cardId={cardId}
              rowId={row.id}
              dimmed={p.draggingId === cardId}
              onPointerDown={p.onThumbPointerDown}
              onOpen={p.onCardClick}
            />
          </div>
        ))}
        {target && !target.full && (isGlobe ? gapBefore === null : true) && (
          <span className="lum-cindex__gap" aria-hidden="true" />
        )}
      </div>
      {p.onDelete ? (
        <button
          type="button"
          className="lum-cindex__delete"
          title={`Delete "${title}"`}
          aria-label={`Delete ${isGlobe ? 'sphere' : 'cube'} ${title}`}
          onClick={() => p.onDelete?.(row.id)}
        >
          ✕
        </button>
      ) : (
        <span />
      )}
    </div>
  );
}

interface ThumbProps {
  cardId: Id;
  rowId: Id;
  dimmed: boolean;
  onPointerDown(e: ReactPointerEvent, cardId: Id, rowId: Id, headline: string): void;
  onOpen(cardId: Id): void;
}

const Thumb = memo(function Thumb(p: ThumbProps) {
  const summary = useCardSummary(p.cardId);
  const headline = summary.headline.trim() || UNTITLED;
  const url = drawingUrl(summary);
  return (
    <button
      type="button"
      className="lum-cindex__thumb"
      data-index-card={p.cardId}
      data-dimmed={p.dimmed || undefined}
      title={`${headline} — drag to another sphere to move`}
      aria-label={`Open card "${headline}". Drag to another sphere to move it.`}
      onPointerDown={(e) => p.onPointerDown(e, p.cardId, p.rowId, summary.headline.trim())}
      onKeyDown={(e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          p.onOpen(p.cardId);
        }
      }}
    >
      <span className="lum-cindex__picture">
        {url ? <img src={url} alt="" draggable={false} /> : <span className="lum-cindex__blank" />}
      </span>
      <span className="lum-cindex__headline">{headline}</span>
    </button>
  );
});

function PdfPill(p: { row: IndexRow; onSaveAsPdf: NonNullable<RowProps['onSaveAsPdf']>; onAlert(text: string): void }) {
  const [running, setRunning] = useState(false);
  const busy = useRef(false);
  const n = p.row.cardIds.length;
  const Noun = p.row.kind === 'globe' ? 'Globe' : 'Cube';
  const run = async () => {
    if (busy.current) return;
    busy.current = true;
    setRunning(true);
    try {
      const result = await p.onSaveAsPdf(p.row.kind, p.row.id);
      if (!result.ok) p.onAlert(`${Noun} PDF export failed: ${result.error || 'unknown error'}`);
    } catch (err) {
      console.error(`[CardIndexView] ${p.row.kind} PDF error:`, err);
      p.onAlert(`${Noun} PDF export failed — see browser console.`);
    } finally {
      busy.current = false;
      setRunning(false);
    }
  };
  return (
    <button
      type="button"
      className="lum-cindex__pdf"
      disabled={running || n === 0}
      title={n === 0 ? `No cards on this ${p.row.kind} yet` : `Save all ${n} ${n === 1 ? 'card' : 'cards'} as one PDF`}
      onClick={() => void run()}
    >
      {running ? 'Generating…' : 'Save as PDF'}
    </button>
  );
}

function GlobeGlyph({ globe, mode }: { globe: Globe; mode: ThemeMode }) {
  const ring = themeNeutralColour(globe.ringColor, mode);
  const wire = themeNeutralColour(globe.wireframeColor || DEFAULT_WIREFRAME_FOCUSED, mode);
  return (
    <svg viewBox="0 0 48 48" width="40" height="40" aria-hidden="true">
      <circle cx="24" cy="24" r="17" fill="none" stroke={wire} strokeWidth="1.2" />
      <ellipse cx="24" cy="24" rx="7" ry="17" fill="none" stroke={wire} strokeWidth="1" />
      <line x1="7" y1="24" x2="41" y2="24" stroke={wire} strokeWidth="1" />
      <ellipse cx="24" cy="24" rx="23" ry="6" fill="none" stroke={ring} strokeWidth="1.6" transform="rotate(-18 24 24)" />
    </svg>
  );
}

function CubeGlyph() {
  return (
    <svg viewBox="0 0 48 48" width="36" height="36" aria-hidden="true">
      <path d="M24 6 40 15v18L24 42 8 33V15Z M8 15l16 9 16-9 M24 24v18" fill="none" stroke="currentColor" strokeWidth="1.4" strokeLinejoin="round" />
    </svg>
  );
}

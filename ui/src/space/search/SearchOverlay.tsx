// The marks drawn over a still gallery for 1 to 7 results (lines, match
// thumbnails, name chips), or the "No cards match" note. Drawn inside the
// stage, in stage units.

import { useMemo, type PointerEvent as ReactPointerEvent } from 'react';
import type { Layout } from '../canvas/geometry/layout';
import type { Stage } from '../canvas/geometry/stage';
import type { AppState, Id } from '../state/types';
import type { HostKind } from '../shell/uiState';
import type { SearchResult } from './matching';
import { overlayMarks } from './overlayMarks';
import { THUMB } from './overlayGeometry';
import { ResultBody } from './ResultCard';

export interface SearchOverlayProps {
  state: AppState;
  results: readonly SearchResult[];
  layout: Layout;
  stage: Stage;
  onOpenCard(cardId: Id): void;
  onFocusHost(kind: HostKind, id: Id): void;
}

// Presses on a mark are its own: the canvas must not start a band or clear the selection.
const own = (e: ReactPointerEvent) => e.stopPropagation();

export function SearchOverlay({ state, results, layout, stage, onOpenCard, onFocusHost }: SearchOverlayProps) {
  const marks = useMemo(() => overlayMarks(state, results, layout, stage), [state, results, layout, stage]);
  return (
    <div className="lum-search-overlay" data-band-surface>
      <svg className="lum-search-overlay__lines" width={stage.width} height={stage.height} aria-hidden="true">
        {marks.lines.map((l, i) => (
          <line key={`c${i}`} className="lum-search-line" data-line="constellation" x1={l.from.x} y1={l.from.y} x2={l.to.x} y2={l.to.y} />
        ))}
        {marks.moonLines.map((l, i) => (
          <line key={`m${i}`} className="lum-search-line lum-search-line--moon" data-line="moon" x1={l.from.x} y1={l.from.y} x2={l.to.x} y2={l.to.y} />
        ))}
        {marks.thumbs.map((t) => (
          <line key={`t${t.cardId}`} className="lum-search-line lum-search-line--thumb" data-line="thumb" x1={t.line.from.x} y1={t.line.from.y} x2={t.line.to.x} y2={t.line.to.y} />
        ))}
      </svg>
      {marks.thumbs.map((t) => (
        <button
          key={t.cardId}
          type="button"
          className="lum-result lum-search-thumb"
          data-card={t.cardId}
          style={{ left: t.left, top: t.top, width: THUMB.w, height: THUMB.h }}
          title={t.privateHost ? 'Private card — click to open' : `Click to open · matched on ${t.result.matchedField}`}
          onPointerDown={own}
          onClick={() => onOpenCard(t.cardId)}
        >
          <ResultBody result={t.result} privateHost={t.privateHost} excerptLength={60} />
        </button>
      ))}
      {marks.chips.map((c) => (
        <button
          key={`${c.kind}:${c.id}`}
          type="button"
          className={`lum-search-chip lum-search-chip--${c.place.side}`}
          data-chip={c.kind}
          style={{ left: c.place.x, top: c.place.y }}
          title={c.kind === 'globe' ? `Open globe "${c.title}"` : `Open cube "${c.title}"`}
          onPointerDown={own}
          onClick={() => onFocusHost(c.kind, c.id)}
        >
          <span className="lum-search-chip__dot" style={{ background: c.dot }} />
          {c.title}
        </button>
      ))}
    </div>
  );
}

export function NoMatches({ query }: { query: string }) {
  return (
    <div className="lum-search-none" role="status">
      No cards match &quot;<b>{query.trim()}</b>&quot;.
      <br />
      Try a shorter fragment, a tag, or a different word.
    </div>
  );
}

// The grouped grid that replaces the gallery from eight results on.

import { galleryColours } from '../items/displayColours';
import { Globe } from '../items/Globe';
import type { ThemeMode } from '../state/colours';
import { cubesOf, findById } from '../state/ops';
import type { AppState, Id } from '../state/types';
import type { HostKind } from '../shell/uiState';
import { gridRows, type GridRow } from './gridRows';
import type { SearchResult } from './matching';
import { ResultBody } from './ResultCard';

export interface ResultGridProps {
  state: AppState;
  results: readonly SearchResult[];
  mode: ThemeMode;
  onOpenCard(cardId: Id): void;
  onFocusHost(kind: HostKind, id: Id): void;
}

const cardsLabel = (n: number) => (n === 1 ? '1 card' : `${n} cards`);

export function ResultGrid({ state, results, mode, onOpenCard, onFocusHost }: ResultGridProps) {
  const rows = gridRows(results);
  return (
    // Rows start below the staging tray while it is shown at the top.
    <div className={`lum-search-grid${state.orphanCardIds.length > 0 ? ' lum-search-grid--tray' : ''}`} aria-label="Search results">
      {rows.map((row) => (
        <Row key={row.kind === 'globe' || row.kind === 'cube' ? `${row.kind}:${row.id}` : row.kind} row={row} state={state} mode={mode} onOpenCard={onOpenCard} onFocusHost={onFocusHost} />
      ))}
    </div>
  );
}

function Row({ row, state, mode, onOpenCard, onFocusHost }: { row: GridRow; state: AppState; mode: ThemeMode; onOpenCard(id: Id): void; onFocusHost(kind: HostKind, id: Id): void }) {
  if (row.kind === 'globes') {
    return (
      <section className="lum-search-row" data-row="globes">
        <div className="lum-search-row__anchor lum-search-row__anchor--label" title="Matched globe titles">
          GLOBES
        </div>
        <div className="lum-search-row__cards">
          {row.results.map((r) => {
            const g = findById(state.globes, r.globeId);
            if (!g) return null;
            return (
              <button
                key={g.id}
                type="button"
                className="lum-result lum-search-grid-card lum-search-grid-card--globe"
                style={{ borderColor: g.ringColor }}
                title="Click to open this globe"
                onClick={() => onFocusHost('globe', g.id)}
              >
                <span className="lum-result__headline">{g.title}</span>
                <span className="lum-result__text">{cardsLabel(g.cardIds.length)}</span>
                <span className="lum-result__badge">title</span>
              </button>
            );
          })}
        </div>
      </section>
    );
  }
  const globe = row.kind === 'globe' ? findById(state.globes, row.id) : undefined;
  const cube = row.kind === 'cube' ? findById(cubesOf(state), row.id) : undefined;
  const privateHost = !!globe?.private;
  let anchor;
  if (row.kind === 'globe') {
    anchor = globe ? (
      <button type="button" className="lum-search-row__anchor lum-search-row__anchor--globe" title={`Open globe "${globe.title}"`} onClick={() => onFocusHost('globe', globe.id)}>
        {/* The small globe is drawn around its centre and carries its own title. */}
        <span className="lum-search-row__globe">
          <Globe globe={globe} size="attached" colours={galleryColours(globe, undefined, null, mode)} paused mode={mode} />
        </span>
      </button>
    ) : null;
  } else if (row.kind === 'cube') {
    const title = cube?.title || 'Untitled';
    anchor = (
      <button type="button" className="lum-search-row__anchor lum-search-row__anchor--cube" title={`Open cube "${title}"`} onClick={() => onFocusHost('cube', row.id)}>
        <span className="lum-search-cube-glyph" aria-hidden="true">▣</span>
        <span>{title}</span>
      </button>
    );
  } else {
    anchor = (
      <div className="lum-search-row__anchor lum-search-row__anchor--label" title="Orphan cards">
        ORPHANS
      </div>
    );
  }
  return (
    <section className="lum-search-row" data-row={row.kind}>
      {anchor}
      <div className="lum-search-row__cards">
        {row.results.map((r) => (
          <button
            key={r.cardId}
            type="button"
            className="lum-result lum-search-grid-card"
            data-card={r.cardId}
            title={privateHost ? 'Private card — click to open' : `Match: ${r.matchedField}`}
            onClick={() => onOpenCard(r.cardId)}
          >
            <ResultBody result={r} privateHost={privateHost} excerptLength={100} />
            <span className="lum-result__badge">{r.matchedField}</span>
          </button>
        ))}
      </div>
    </section>
  );
}

// What the canvas is given while a search is open: the matched ids that mark
// tiles, faces, globes and cubes, and either the overlay for 1 to 7 results
// (or the "No cards match" note) or the grouped grid from eight on.

import { useEffect, useMemo, useState } from 'react';
import { computeLayout } from '../canvas/geometry/layout';
import { computeStage } from '../canvas/geometry/stage';
import type { CanvasSearch } from '../canvas/types';
import type { ThemeMode } from '../state/colours';
import type { AppState, Id } from '../state/types';
import type { HostKind } from '../shell/uiState';
import { GRID_FROM } from './gridRows';
import type { SearchResult } from './matching';
import { matchedCubeIds, matchedGlobeIds } from './overlayGeometry';
import { ResultGrid } from './ResultGrid';
import { useSearchResults } from './results';
import { NoMatches, SearchOverlay } from './SearchOverlay';
import './search.css';

export interface CanvasSearchInput {
  state: AppState;
  open: boolean;
  query: string;
  mode: ThemeMode;
  /** Left inset of the canvas in pixels (the Index column). */
  inset: number;
  onOpenCard(cardId: Id): void;
  onFocusHost(kind: HostKind, id: Id): void;
}

function useWindowSize() {
  const [size, setSize] = useState(() => ({ w: window.innerWidth, h: window.innerHeight }));
  useEffect(() => {
    const on = () => setSize({ w: window.innerWidth, h: window.innerHeight });
    window.addEventListener('resize', on);
    return () => window.removeEventListener('resize', on);
  }, []);
  return size;
}

interface MountProps {
  state: AppState;
  results: readonly SearchResult[];
  inset: number;
  onOpenCard(cardId: Id): void;
  onFocusHost(kind: HostKind, id: Id): void;
}

/** The overlay placed for the stage the canvas draws now (same window size and inset). */
function OverlayMount({ state, results, inset, onOpenCard, onFocusHost }: MountProps) {
  const size = useWindowSize();
  const stage = useMemo(() => computeStage(size.w, size.h, inset), [size.w, size.h, inset]);
  const layout = useMemo(() => computeLayout(state, stage), [state, stage]);
  return <SearchOverlay state={state} results={results} layout={layout} stage={stage} onOpenCard={onOpenCard} onFocusHost={onFocusHost} />;
}

export function useCanvasSearch(input: CanvasSearchInput): CanvasSearch | undefined {
  const { state, open, query, mode, inset, onOpenCard, onFocusHost } = input;
  const results = useSearchResults(state, query, open);
  return useMemo(() => {
    if (!open || query.trim() === '') return undefined;
    const cardIds = new Set<Id>();
    for (const r of results) if (r.kind === 'card') cardIds.add(r.cardId);
    const search: CanvasSearch = {
      query,
      matchedCardIds: cardIds,
      matchedGlobeIds: new Set(matchedGlobeIds(results)),
      matchedCubeIds: new Set(matchedCubeIds(results)),
    };
    if (results.length >= GRID_FROM) {
      search.replacement = <ResultGrid state={state} results={results} mode={mode} onOpenCard={onOpenCard} onFocusHost={onFocusHost} />;
    } else if (results.length === 0) {
      search.overlay = <NoMatches query={query} />;
    } else {
      search.overlay = <OverlayMount state={state} results={results} inset={inset} onOpenCard={onOpenCard} onFocusHost={onFocusHost} />;
    }
    return search;
  }, [open, query, results, state, mode, inset, onOpenCard, onFocusHost]);
}

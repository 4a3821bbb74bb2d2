// The results of the open search, shared by the bar's counter and the canvas:
// computed once per change of the query, the globe, cube or orphan lists, or
// a card's searchable text.

import { useSyncExternalStore } from 'react';
import { cubesOf } from '../state/ops';
import type { AppState } from '../state/types';
import type { CardTextCache } from './cardText';
import { findResults, type SearchResult } from './matching';
import { cardTexts } from './sharedCardText';

const NONE: SearchResult[] = [];
const noSubscribe = () => () => {};

interface Memo {
  globes: unknown;
  cubes: unknown;
  orphans: unknown;
  query: string;
  version: number;
  results: SearchResult[];
}

export function createResultsMemo(texts: CardTextCache) {
  let last: Memo | null = null;
  return (state: AppState, query: string): SearchResult[] => {
    if (query.trim() === '') return NONE;
    const cubes = cubesOf(state);
    const version = texts.version();
    if (last && last.globes === state.globes && last.cubes === cubes && last.orphans === state.orphanCardIds && last.query === query && last.version === version) {
      return last.results;
    }
    const results = findResults(state, query, texts.text);
    last = { globes: state.globes, cubes, orphans: state.orphanCardIds, query, version, results };
    return results;
  };
}

const sharedMemo = createResultsMemo(cardTexts);

/** Results while `active`; a card's changed words reach them through the text cache's version. */
export function useSearchResults(state: AppState, query: string, active = true): SearchResult[] {
  useSyncExternalStore(active ? cardTexts.subscribe : noSubscribe, cardTexts.version);
  return active ? sharedMemo(state, query) : NONE;
}

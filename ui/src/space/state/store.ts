// Owns the live app state. Operations are pure functions from state to
// state; the store swaps the record and tells subscribers, who compare
// collections by reference to see what changed.

import type { AppState } from './types';

export type AppStateListener = (state: AppState, previous: AppState) => void;

export interface AppStateStore {
  getState(): AppState;
  /** Applies `op`; returning the same record means nothing changed and nobody is told. */
  apply(op: (s: AppState) => AppState): void;
  replace(state: AppState): void;
  subscribe(listener: AppStateListener): () => void;
}

export function createAppStateStore(initial: AppState): AppStateStore {
  let state = initial;
  const listeners = new Set<AppStateListener>();

  const replace = (next: AppState): void => {
    if (next === state) return;
    const previous = state;
    state = next;
    for (const l of [...listeners]) l(state, previous);
  };

  return {
    getState: () => state,
    apply: (op) => replace(op(state)),
    replace,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

// Valid alerts per card, read from card meta records once and kept until the
// card is saved: the editor's writes and every summary drop (which is how a
// drafting window's save reaches this window) remove the entry. Each drop
// bumps a version so the due state is recomputed.

import type { CardMeta } from '../../cards/meta/types';
import { alertOf, type CardAlert } from './due';

export interface AlertCacheSources {
  record(cardId: string): CardMeta | undefined;
  /** Calls back with the id of a card that was saved or reloaded. */
  subscribeDrops(listener: (cardId: string) => void): () => void;
}

export interface AlertCache {
  alert(cardId: string): CardAlert | null;
  drop(cardId: string): void;
  /** Announces a change that is not a drop (alerts turned off, time passing). */
  bump(): void;
  version(): number;
  subscribe(listener: () => void): () => void;
}

export function createAlertCache(sources: AlertCacheSources): AlertCache {
  const cache = new Map<string, CardAlert | null>();
  const listeners = new Set<() => void>();
  let version = 0;
  let attached = false;
  const bump = (): void => {
    version += 1;
    for (const l of [...listeners]) l();
  };
  const drop = (cardId: string): void => {
    cache.delete(cardId);
    bump();
  };
  const attach = (): void => {
    if (attached) return;
    attached = true;
    sources.subscribeDrops(drop);
  };
  return {
    alert(cardId) {
      attach();
      const known = cache.get(cardId);
      if (known !== undefined) return known;
      let entry: CardAlert | null;
      try {
        entry = alertOf(sources.record(cardId));
      } catch {
        entry = null;
      }
      cache.set(cardId, entry);
      return entry;
    },
    drop,
    bump,
    version: () => version,
    subscribe(listener) {
      attach();
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

// Valid alerts per card, read from card meta records once and kept until the
// card is saved: the editor's writes and every summary drop (which is how a
// drafting window's save reaches this window) read the entry again. The
// version moves only when a read alert changed: the editor saves on opening
// and on every keystroke, and each move re-renders whatever shows due state.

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

const sameAlert = (a: CardAlert | null, b: CardAlert | null): boolean =>
  a === b || (a !== null && b !== null && Object.is(a.at, b.at) && a.kind === b.kind);

export function createAlertCache(sources: AlertCacheSources): AlertCache {
  const cache = new Map<string, CardAlert | null>();
  const listeners = new Set<() => void>();
  let version = 0;
  let attached = false;
  const bump = (): void => {
    version += 1;
    for (const l of [...listeners]) l();
  };
  const read = (cardId: string): CardAlert | null => {
    try {
      return alertOf(sources.record(cardId));
    } catch {
      return null;
    }
  };
  const drop = (cardId: string): void => {
    // A card never read here is in no due state yet.
    if (!cache.has(cardId)) return;
    const before = cache.get(cardId) ?? null;
    const now = read(cardId);
    cache.set(cardId, now);
    if (!sameAlert(before, now)) bump();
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
      const entry = read(cardId);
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

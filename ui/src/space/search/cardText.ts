// The searchable texts of each card, normalised once and kept until the
// card's summary is dropped (the editor closed it, a drafting window saved
// it) or the editor writes it. Every drop bumps a version so open results are
// recomputed instead of showing a card's old words.

import type { CardMeta, CardSummary } from '../../cards/meta/types';
import { gramSetOf } from './grams';
import { NO_CARD_TEXT, normalise, type CardSearchText } from './matching';

export interface CardTextSources {
  summary(cardId: string): CardSummary;
  record(cardId: string): CardMeta | undefined;
  /** Calls back with the card id whose summary was dropped. */
  subscribeDrops(listener: (cardId: string) => void): () => void;
}

export interface CardTextCache {
  text(cardId: string): CardSearchText;
  drop(cardId: string): void;
  version(): number;
  subscribe(listener: () => void): () => void;
}

export function buildCardText(summary: CardSummary, record: CardMeta | undefined): CardSearchText {
  const tags = Array.isArray(record?.tags) ? record.tags.filter((t): t is string => typeof t === 'string').map(normalise) : [];
  const str = (v: unknown) => (typeof v === 'string' ? normalise(v) : '');
  const headline = str(summary.headline);
  const phrases = str(record?.searchPhrases);
  const drawing = str(record?.drawingText);
  const body = str(summary.textPlain);
  // Built here, once per card, so each query only reads them.
  return { tags, headline, phrases, drawing, body, headGrams: gramSetOf([...tags, headline, phrases, drawing]), bodyGrams: gramSetOf([body]) };
}

export function createCardTextCache(sources: CardTextSources): CardTextCache {
  const cache = new Map<string, CardSearchText>();
  const listeners = new Set<() => void>();
  let version = 0;
  let attached: (() => void) | null = null;
  const drop = (cardId: string): void => {
    cache.delete(cardId);
    version += 1;
    for (const l of [...listeners]) l();
  };
  const attach = (): void => {
    attached ??= sources.subscribeDrops(drop);
  };
  return {
    text(cardId) {
      attach();
      let entry = cache.get(cardId);
      if (!entry) {
        let record: CardMeta | undefined;
        try {
          record = sources.record(cardId);
        } catch {
          // An unreadable record has no tags, phrases or drawing text.
          record = undefined;
        }
        try {
          entry = buildCardText(sources.summary(cardId), record);
        } catch {
          entry = NO_CARD_TEXT;
        }
        cache.set(cardId, entry);
      }
      return entry;
    },
    drop,
    version: () => version,
    subscribe(listener) {
      attach();
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

// The card summary cache that tiles, lists, previews and search read. Entries
// are built on first read and dropped by the events that can change a card;
// subscribers hear about drops so views redraw.

import { getCardSvgWithLegacyFallback } from '../../storage/blobStore';
import { htmlToPlainText } from './htmlText';
import { get } from './record';
import type { CardMeta, CardSummary } from './types';

export const EMPTY_SUMMARY: CardSummary = Object.freeze({ headline: '', textPlain: '', svg: null });

export interface SummarySources {
  record(cardId: string): CardMeta | undefined;
  svg(cardId: string): string | undefined;
}

export interface SummaryCache {
  summary(cardId: string): CardSummary;
  invalidateSummary(cardId: string): void;
  /** Called with the card id whose summary was dropped. */
  subscribe(listener: (cardId: string) => void): () => void;
}

export function buildSummary(record: CardMeta | undefined, svg: string | undefined): CardSummary {
  return {
    headline: typeof record?.headline === 'string' ? record.headline : '',
    textPlain: typeof record?.textHtml === 'string' ? htmlToPlainText(record.textHtml) : '',
    svg: svg ? svg : null,
  };
}

export function createSummaryCache(sources: SummarySources): SummaryCache {
  const cache = new Map<string, CardSummary>();
  const listeners = new Set<(cardId: string) => void>();
  return {
    summary(cardId) {
      let entry = cache.get(cardId);
      if (!entry) {
        try {
          entry = buildSummary(sources.record(cardId), sources.svg(cardId));
        } catch {
          entry = EMPTY_SUMMARY;
        }
        cache.set(cardId, entry);
      }
      return entry;
    },
    invalidateSummary(cardId) {
      cache.delete(cardId);
      for (const l of [...listeners]) l(cardId);
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

const shared = createSummaryCache({ record: get, svg: getCardSvgWithLegacyFallback });
export const summary = shared.summary;
export const invalidateSummary = shared.invalidateSummary;
export const subscribeSummaries = shared.subscribe;

// Card summaries for tiles, faces and the tray, with a source that tests and
// benchmarks can replace. Drawings become image URLs, never live markup.

import { createContext, useCallback, useContext, useSyncExternalStore } from 'react';
import { subscribeSummaries, summary } from '../../cards/meta';
import type { CardSummary } from '../../cards/meta';

export interface SummarySource {
  /** The same object for a card until its summary is dropped. */
  summary(cardId: string): CardSummary;
  subscribe(listener: (cardId: string) => void): () => void;
}

export const sharedSummaries: SummarySource = { summary, subscribe: subscribeSummaries };

export const SummaryContext = createContext<SummarySource>(sharedSummaries);

export function useCardSummary(cardId: string): CardSummary {
  const source = useContext(SummaryContext);
  const subscribe = useCallback(
    (changed: () => void) => source.subscribe((id) => id === cardId && changed()),
    [source, cardId],
  );
  const read = useCallback(() => source.summary(cardId), [source, cardId]);
  return useSyncExternalStore(subscribe, read, read);
}

const urls = new WeakMap<CardSummary, string>();

/** A data URL of the drawing snapshot, for an <img>; null without a drawing. */
export function drawingUrl(s: CardSummary): string | null {
  if (!s.svg) return null;
  let url = urls.get(s);
  if (!url) {
    url = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(s.svg)}`;
    urls.set(s, url);
  }
  return url;
}

export const UNTITLED_CARD = 'Untitled';

/** "Card <n>" for a card without a headline at `index`. */
export function cardLabel(s: CardSummary, index: number): string {
  return s.headline.trim() || `Card ${index + 1}`;
}

/** The first `n` characters of a text, with "…" when it was longer. */
export function excerpt(text: string, n: number): string {
  return text.length > n ? `${text.slice(0, n)}…` : text;
}

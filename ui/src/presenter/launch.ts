// Presenting from the main window: build the payload from the card records,
// store it, then open the presenter on its key. A payload that could not be
// stored opens no window.

import { hostWindow, isHost, type WindowOptions } from '../host';
import { getOrEmpty } from '../cards/meta';
import { getCardSvgWithLegacyFallback } from '../storage/blobStore';
import { buildSlidesFromCards, makePayload, PRESENTER_MAX_SLIDES, type HeadlineColor, type PresenterPayload } from './payload';
import { payloadKey, storePayload } from './store';
import { PRESENTER_DEFAULT_TITLE, presenterTitle } from './title';

export const PRESENTER_DOCUMENT = 'presenter/index.html';

export interface CardSource {
  title(cardId: string): string;
  textHtml(cardId: string): string;
  svg(cardId: string): string | undefined;
}

const storedCards: CardSource = {
  title: (id) => getOrEmpty(id).headline ?? '',
  textHtml: (id) => getOrEmpty(id).textHtml ?? '',
  svg: (id) => getCardSvgWithLegacyFallback(id),
};

export function buildPresenterPayload(
  name: string,
  cardIds: readonly string[],
  headline: string,
  headlineColor: HeadlineColor,
  cards: CardSource = storedCards,
): PresenterPayload {
  const slides = buildSlidesFromCards(
    cardIds.slice(0, PRESENTER_MAX_SLIDES).map((id) => ({ title: cards.title(id), textHtml: cards.textHtml(id), svg: cards.svg(id) })),
  );
  return makePayload(name, headline, headlineColor, slides);
}

/** The presenter's address beside the current document, with the payload key. */
export function presenterAddress(key: string, base: string): string {
  const url = new URL(PRESENTER_DOCUMENT, base);
  url.search = '';
  url.hash = '';
  url.searchParams.set('pid', key);
  return url.href;
}

export interface PresentDeps {
  now(): number;
  store(key: string, payload: PresenterPayload, now: number): Promise<void>;
  inHost(): boolean;
  createWindow(options: WindowOptions): Promise<unknown>;
  openBrowserWindow(url: string): void;
  baseUrl(): string;
  cards: CardSource;
}

const defaultDeps: PresentDeps = {
  now: Date.now,
  store: storePayload,
  inHost: isHost,
  createWindow: (options) => hostWindow.create(options),
  openBrowserWindow: (url) => {
    window.open(url, '_blank', 'noopener');
  },
  baseUrl: () => window.location.href,
  cards: storedCards,
};

/** Rejects (and opens nothing) when the payload cannot be stored. */
export async function presentGlobe(
  name: string,
  cardIds: readonly string[],
  headline: string,
  headlineColor: HeadlineColor,
  deps: PresentDeps = defaultDeps,
): Promise<void> {
  const now = deps.now();
  const key = payloadKey(now);
  await deps.store(key, buildPresenterPayload(name, cardIds, headline, headlineColor, deps.cards), now);
  const address = presenterAddress(key, deps.baseUrl());
  if (deps.inHost()) {
    try {
      const url = new URL(address);
      await deps.createWindow({
        label: `presenter-${now}`,
        url: `${PRESENTER_DOCUMENT}${url.search}`,
        title: presenterTitle(PRESENTER_DEFAULT_TITLE),
        width: 1280,
        height: 860,
        minWidth: 900,
        minHeight: 640,
        resizable: true,
      });
      return;
    } catch (err) {
      console.warn('[presenter] could not open the presenter window:', err);
    }
  }
  deps.openBrowserWindow(address);
}

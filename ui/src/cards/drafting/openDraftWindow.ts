// Opening a drafting window: a host window on the main document with the
// draft query, or a browser window when there is no host or it refuses.

import { hostWindow, isHost, type WindowOptions } from '../../host';
import { product } from '../../product';
import { cardBlobWritesSettled } from '../editor/cardEvents';
import { flush } from '../meta';

export const DRAFT_SAVE_FAILED_TEXT =
  'This card could not be saved, so it stays here. Nothing was lost on screen — try again in a moment.';

export function draftQuery(cardId?: string | null): string {
  return cardId ? `draft=1&card=${encodeURIComponent(cardId)}` : 'draft=1';
}

export interface DraftWindowDeps {
  inHost(): boolean;
  createWindow(options: WindowOptions): Promise<unknown>;
  openBrowserWindow(url: string): void;
  now(): number;
}

const defaultDeps: DraftWindowDeps = {
  inHost: isHost,
  createWindow: (options) => hostWindow.create(options),
  openBrowserWindow: (url) => {
    window.open(url, '_blank', 'width=980,height=800');
  },
  now: Date.now,
};

export async function openDraftWindow(cardId?: string | null, deps: DraftWindowDeps = defaultDeps): Promise<void> {
  const query = draftQuery(cardId);
  if (deps.inHost()) {
    try {
      await deps.createWindow({
        label: `draft-${deps.now()}`,
        url: `index.html?${query}`,
        title: `${product.productName} — Draft`,
        width: 980,
        height: 800,
        minWidth: 720,
        minHeight: 600,
        resizable: true,
      });
      return;
    } catch (err) {
      console.warn('[draft] could not open the drafting window:', err);
    }
  }
  deps.openBrowserWindow(`/?${query}`);
}

export interface HandOffDeps {
  flush(): Promise<void>;
  blobWritesSettled(): Promise<void>;
  open(cardId: string): Promise<void>;
  alert(text: string): void;
}

const defaultHandOff: HandOffDeps = {
  flush,
  blobWritesSettled: cardBlobWritesSettled,
  open: (cardId) => openDraftWindow(cardId),
  alert: (text) => window.alert(text),
};

/**
 * "Draft in new window": the drafting window reads the card from the
 * database and writes it on opening, so everything typed here must be
 * stored first. A failed save keeps the card here and says so.
 */
export async function handOffToDraftWindow(cardId: string, deps: HandOffDeps = defaultHandOff): Promise<boolean> {
  try {
    await Promise.all([deps.flush(), deps.blobWritesSettled()]);
  } catch (err) {
    console.warn('[draft] card not saved; the drafting window stays closed:', err);
    deps.alert(DRAFT_SAVE_FAILED_TEXT);
    return false;
  }
  await deps.open(cardId);
  return true;
}

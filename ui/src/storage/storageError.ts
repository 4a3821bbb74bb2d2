// The window's save state and the storage error event. Any reported storage
// error turns the state to "error"; only a completed full save clears it.

import { createCell } from './cell';
import { EVENT_STORAGE_ERROR } from './keys';

export type SaveState = 'saved' | 'error';

export interface StorageErrorDetail {
  /** "blob" for blob store writes, "bundle" for full saves, or the caller's own tag. */
  source: string;
  quotaLike: boolean;
}

const QUOTA_NAMES = new Set(['QuotaExceededError', 'NS_ERROR_DOM_QUOTA_REACHED']);

export function isQuotaError(err: unknown): boolean {
  if (typeof err !== 'object' || err === null) return false;
  const { name, code } = err as { name?: unknown; code?: unknown };
  return (typeof name === 'string' && QUOTA_NAMES.has(name)) || code === 22;
}

const state = createCell<SaveState>('saved');

export function reportStorageError(source: string, err: unknown): void {
  state.set('error');
  try {
    const detail: StorageErrorDetail = { source, quotaLike: isQuotaError(err) };
    window.dispatchEvent(new CustomEvent<StorageErrorDetail>(EVENT_STORAGE_ERROR, { detail }));
  } catch {
    /* no window to tell: the save state still says error */
  }
}

/**
 * A write the window relies on failed and was already shown to the user by
 * its own means (the app-state autosave shows the banner itself): the save
 * state turns to "error" without a second report, so the pill stops saying
 * "Saved" until a full save succeeds.
 */
export function markSaveStateError(): void {
  state.set('error');
}

export function clearStorageError(): void {
  state.set('saved');
}

export function saveState(): SaveState {
  return state.get();
}

export function subscribeSaveState(listener: (s: SaveState) => void): () => void {
  return state.subscribe(listener);
}

/**
 * Listens for storage error reports of this window. A missing detail counts
 * as quota-like, the cautious reading for the warning text.
 */
export function onStorageError(listener: (detail: StorageErrorDetail) => void): () => void {
  const handler = (e: Event): void => {
    const d = (e as CustomEvent<Partial<StorageErrorDetail> | null | undefined>).detail;
    listener({
      source: typeof d?.source === 'string' ? d.source : '',
      quotaLike: typeof d?.quotaLike === 'boolean' ? d.quotaLike : true,
    });
  };
  window.addEventListener(EVENT_STORAGE_ERROR, handler);
  return () => window.removeEventListener(EVENT_STORAGE_ERROR, handler);
}

// What the universe status pill shows: a status, the time of the last
// successful save, and whether storage is at risk of eviction.

import { createCell, sameFields } from './cell';
import { clearStorageError, reportStorageError, saveState } from './storageError';

export type SaveStatusKind = 'idle' | 'saving' | 'saved' | 'error';

export interface SaveStatus {
  kind: SaveStatusKind;
  /** Milliseconds since the epoch of the last successful save, or null. */
  lastSavedAt: number | null;
}

export const FULL_SAVE_FAILED_LOG = '[universes] auto-save FAILED — your last edit was NOT persisted:';
export const LIGHTWEIGHT_SAVE_ISSUE_LOG = '[universes] lightweight save issue:';
export const LIGHTWEIGHT_SAVE_DELAY_MS = 1000;
/** The pill re-renders this often so the age text advances. */
export const SAVE_STATUS_TICK_MS = 10_000;

/** Age of a save, given in whole seconds since it. */
export function ageText(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  if (s < 5) return 'just now';
  if (s < 60) return `${s}s ago`;
  const m = Math.floor(s / 60);
  if (m < 60) return `${m}m ago`;
  const h = Math.floor(s / 3600);
  if (h < 24) return `${h}h ago`;
  return `${Math.floor(s / 86400)}d ago`;
}

export function saveStatusText(status: SaveStatus, now: number): string {
  switch (status.kind) {
    case 'saving':
      return 'Saving…';
    case 'saved':
      return `✓ Saved ${ageText(status.lastSavedAt === null ? 0 : (now - status.lastSavedAt) / 1000)}`;
    case 'error':
      return '⚠ Save failed — storage full?';
    case 'idle':
      return '';
  }
}

/** Outside the host, storage that is not known to be persistent may be evicted. */
export function isStorageAtRisk(inHost: boolean, persisted: boolean | null): boolean {
  return !inHost && persisted !== true;
}

export interface SaveStatusModel {
  get(): SaveStatus;
  subscribe(listener: (s: SaveStatus) => void): () => void;
  fullSaveStarted(): void;
  fullSaveSucceeded(): void;
  /** The bundle was packed for another universe and the save was refused. */
  fullSaveRefused(): void;
  fullSaveFailed(err: unknown): void;
  /** The card text store flushed; the status follows the window's save state. */
  lightweightSaveDone(): void;
}

export function createSaveStatusModel(now: () => number = Date.now): SaveStatusModel {
  const cell = createCell<SaveStatus>({ kind: 'idle', lastSavedAt: null }, sameFields);
  const set = cell.set;
  const status = (): SaveStatus => cell.get();

  return {
    get: cell.get,
    subscribe: cell.subscribe,
    fullSaveStarted: () => set({ ...status(), kind: 'saving' }),
    fullSaveSucceeded() {
      clearStorageError();
      set({ kind: 'saved', lastSavedAt: now() });
    },
    fullSaveRefused: () => set({ ...status(), kind: 'idle' }),
    fullSaveFailed(err) {
      console.error(FULL_SAVE_FAILED_LOG, err);
      reportStorageError('bundle', err);
      set({ kind: 'error', lastSavedAt: null });
    },
    lightweightSaveDone() {
      if (saveState() === 'error') set({ ...status(), kind: 'error' });
      else set({ kind: 'saved', lastSavedAt: now() });
    },
  };
}

/** The window's save status. */
export const saveStatus: SaveStatusModel = createSaveStatusModel();

export interface LightweightSaveDeps {
  flushCardText(): Promise<void>;
  isSwitchInProgress(): boolean;
  hasActiveUniverse(): boolean;
  status?: SaveStatusModel;
  delayMs?: number;
}

export interface LightweightSave {
  /** A content change: (re)starts the one-second delay. */
  schedule(): void;
  /** A full save is starting and covers this one. */
  cancel(): void;
}

/** Flushes card text one second after the last content change. */
export function createLightweightSave(deps: LightweightSaveDeps): LightweightSave {
  const status = deps.status ?? saveStatus;
  const delay = deps.delayMs ?? LIGHTWEIGHT_SAVE_DELAY_MS;
  let timer: ReturnType<typeof setTimeout> | null = null;

  const run = async (): Promise<void> => {
    timer = null;
    if (deps.isSwitchInProgress() || !deps.hasActiveUniverse()) return;
    try {
      await deps.flushCardText();
      status.lightweightSaveDone();
    } catch (err) {
      console.warn(LIGHTWEIGHT_SAVE_ISSUE_LOG, err);
    }
  };

  return {
    schedule() {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => void run(), delay);
    },
    cancel() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
  };
}

// Debounced writing of the app state record. Bursts of edits (a drag) become
// one write 300 ms after the last; only the newest request is kept, and the
// serialiser runs at write time so it always sees the latest record.

import { kvGet, kvSet } from './facilities/kv';
import { KEY_ACTIVE_UNIVERSE_ID, KEY_APP_STATE } from './keys';
import { getWindowUniverseId, LEFT_BEHIND_TEXT, windowActions } from './universes/windowContext';
import {
  clearLeavingForSwitch,
  isLeavingForSwitch,
  isSwitchGuardHeld,
  markLeavingForSwitch,
} from './switchGuard';

export { markLeavingForSwitch, clearLeavingForSwitch, isLeavingForSwitch };

export const APP_STATE_WRITE_DELAY_MS = 300;
export const AUTOSAVE_FAILED_LOG = '[App] autosave failed (storage quota?):';

export type Serialise = () => string;
export type OnWriteResult = (ok: boolean) => void;

export interface AppStateWriterDeps {
  /** Stores the text; throws the store's error. */
  write(text: string): void;
  /** A universe switch holds the window: due writes are dropped. */
  isSwitchInProgress(): boolean;
  /**
   * Another window made another universe active: the stored app state is that
   * universe's now, so this window's record must not be written over it.
   */
  isLeftBehind?(): boolean;
  /** Told once when a write is dropped for that reason. */
  onLeftBehind?(): void;
  delayMs?: number;
}

export interface AppStateWriter {
  schedule(serialise: Serialise, onResult?: OnWriteResult): void;
  /**
   * Performs the pending request now, whatever the switch state (packing needs it).
   * Answers the serialised text when storing it failed, so a caller can still keep it.
   */
  flush(): string | null;
  /**
   * Flushes, then says where the newest record is: in the store, only here
   * (the store refused it), or nowhere known (it could not even be serialised).
   */
  flushForRead(): LiveAppState;
  cancel(): void;
  hasPending(): boolean;
}

export type LiveAppState = { kind: 'stored' } | { kind: 'unstored'; text: string } | { kind: 'unknown' };

interface Request {
  serialise: Serialise;
  onResult?: OnWriteResult;
}

export function createAppStateWriter(deps: AppStateWriterDeps): AppStateWriter {
  const delay = deps.delayMs ?? APP_STATE_WRITE_DELAY_MS;
  let pending: Request | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;

  const clearTimer = (): void => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };

  // The newest record the store refused, until a later write succeeds.
  let unstored: string | null = null;
  // A request failed before it produced its text: the newest record is unknown.
  let lost = false;

  let toldLeftBehind = false;

  const flush = (): string | null => {
    clearTimer();
    const req = pending;
    pending = null;
    if (!req) return unstored;
    if (deps.isLeftBehind?.()) {
      unstored = null;
      lost = false;
      if (!toldLeftBehind) {
        toldLeftBehind = true;
        deps.onLeftBehind?.();
      }
      return null;
    }
    let text: string | null = null;
    let ok: boolean;
    try {
      text = req.serialise();
      deps.write(text);
      ok = true;
    } catch (err) {
      console.warn(AUTOSAVE_FAILED_LOG, err);
      ok = false;
    }
    unstored = ok ? null : text;
    lost = !ok && text === null;
    req.onResult?.(ok);
    return unstored;
  };

  const flushForRead = (): LiveAppState => {
    const text = flush();
    if (lost) return { kind: 'unknown' };
    return text === null ? { kind: 'stored' } : { kind: 'unstored', text };
  };

  const due = (): void => {
    timer = null;
    if (deps.isSwitchInProgress()) {
      // The switch replaces this universe's keys; a late write would land in the next one.
      pending = null;
      return;
    }
    flush();
  };

  return {
    schedule(serialise, onResult) {
      pending = { serialise, onResult };
      clearTimer();
      timer = setTimeout(due, delay);
    },
    flush,
    flushForRead,
    cancel() {
      clearTimer();
      pending = null;
      unstored = null;
      lost = false;
    },
    hasPending: () => pending !== null,
  };
}

/** True when this window's universe is known and another one is active now. */
export function isWindowLeftBehind(): boolean {
  const mine = getWindowUniverseId();
  return mine !== null && !isLeavingForSwitch() && kvGet(KEY_ACTIVE_UNIVERSE_ID) !== mine;
}

/** The window's one writer of `lum-app-state`. */
export const appStateWriter: AppStateWriter = createAppStateWriter({
  write: (text) => kvSet(KEY_APP_STATE, text),
  isSwitchInProgress: isSwitchGuardHeld,
  isLeftBehind: isWindowLeftBehind,
  onLeftBehind: () => {
    console.warn('[App] app state not written — another window made another universe active');
    windowActions().alert(LEFT_BEHIND_TEXT);
  },
});

export function scheduleAppStateWrite(serialise: Serialise, onResult?: OnWriteResult): void {
  appStateWriter.schedule(serialise, onResult);
}

/** Answers the record's text when it could not be stored (see the writer's flush). */
export function flushAppStateWrite(): string | null {
  return appStateWriter.flush();
}

/** Flushes and says where the newest app state is (see the writer's flushForRead). */
export function flushAppStateForRead(): LiveAppState {
  return appStateWriter.flushForRead();
}

export function cancelAppStateWrite(): void {
  appStateWriter.cancel();
}

export interface LifecycleFlushOptions {
  win?: Window;
  doc?: Document;
  isSwitchUnderway?: () => boolean;
  isLeaving?: () => boolean;
}

/**
 * Flushes the pending write when the page is hidden or about to unload,
 * unless a switch is under way or the page is being left for one.
 * Returns the function that removes the listeners.
 */
export function installAppStateLifecycleFlush(
  writer: AppStateWriter = appStateWriter,
  options: LifecycleFlushOptions = {},
): () => void {
  const win = options.win ?? window;
  const doc = options.doc ?? document;
  const underway = options.isSwitchUnderway ?? isSwitchGuardHeld;
  const leaving = options.isLeaving ?? isLeavingForSwitch;

  const flushUnlessSwitching = (): void => {
    if (underway() || leaving()) return;
    writer.flush();
  };
  const onVisibility = (): void => {
    if (doc.visibilityState === 'hidden') flushUnlessSwitching();
  };

  win.addEventListener('pagehide', flushUnlessSwitching);
  win.addEventListener('beforeunload', flushUnlessSwitching);
  doc.addEventListener('visibilitychange', onVisibility);
  return () => {
    win.removeEventListener('pagehide', flushUnlessSwitching);
    win.removeEventListener('beforeunload', flushUnlessSwitching);
    doc.removeEventListener('visibilitychange', onVisibility);
  };
}

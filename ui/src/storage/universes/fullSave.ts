// The full save: the live state packed into the window's universe record.
// Requests run strictly one after another, whatever the previous outcome.

import { packCurrentBundle } from '../bundle/pack';
import { flushAppStateWrite } from '../appStateWrite';
import { saveStatus } from '../saveStatus';
import { isLiveStateDamaged } from '../liveDamage';
import { isLeavingForSwitch, isSwitchGuardHeld } from '../switchGuard';
import { saveActiveUniverseBundleVerified } from './verifiedSave';
import { errorText, getWindowUniverseId, LEFT_BEHIND_TEXT, notifyUniverseListChanged, windowActions } from './windowContext';

export interface FullSaveOptions {
  /** The save that opens a switch runs while the guard is held. */
  partOfSwitch?: boolean;
}

let chain: Promise<void> = Promise.resolve();
let beforeFullSave: () => void = () => {};

/** The shell's hook, run before each full save (it cancels the pending lightweight save). */
export function setBeforeFullSave(hook: () => void): void {
  beforeFullSave = hook;
}

/**
 * How a full save ended. `saved` and `skipped` (no universe yet, or a switch
 * holds the window) let an operation that saves first go on; `refused` and
 * `failed` mean the live state is newer than the stored record.
 */
export type FullSaveResult =
  | { outcome: 'saved' }
  | { outcome: 'skipped' }
  | { outcome: 'refused' }
  | { outcome: 'failed'; error: unknown };

async function runFullSave(options: FullSaveOptions): Promise<FullSaveResult> {
  if (isSwitchGuardHeld() && !options.partOfSwitch) return { outcome: 'skipped' };
  const id = getWindowUniverseId();
  if (id === null) return { outcome: 'skipped' };
  if (isLiveStateDamaged()) {
    // The stored record is the only sound copy until the live state is rebuilt from it.
    const error = new Error('fullSave: refused — a failed switch left the live state damaged; reload to reopen the last save');
    saveStatus.fullSaveFailed(error);
    return { outcome: 'failed', error };
  }
  try {
    beforeFullSave();
  } catch (err) {
    console.warn('[universes] before-save hook failed:', err);
  }
  saveStatus.fullSaveStarted();
  try {
    const bundle = packCurrentBundle();
    const saved = await saveActiveUniverseBundleVerified(bundle, id);
    if (!saved) {
      saveStatus.fullSaveRefused();
      return { outcome: 'refused' };
    }
    saveStatus.fullSaveSucceeded();
    notifyUniverseListChanged();
    return { outcome: 'saved' };
  } catch (err) {
    saveStatus.fullSaveFailed(err);
    return { outcome: 'failed', error: err };
  }
}

export function fullSave(options: FullSaveOptions = {}): Promise<FullSaveResult> {
  const run = (): Promise<FullSaveResult> => runFullSave(options);
  const next = chain.then(run, run);
  chain = next.then(
    () => {},
    () => {},
  );
  return next;
}

export const NOT_SAVED_REFUSED = LEFT_BEHIND_TEXT;

/** The alert of an operation stopped because its save failed: `what` says what did not happen. */
export function notSavedAlert(what: string, reason: string): string {
  return `Couldn't save your current universe, so ${what} — your edits are still open here.\n\n${reason}`;
}

/**
 * Runs the full save that an operation needs first. True when the operation
 * may go on; otherwise logs, tells the user that `what` did not happen, and
 * answers false.
 */
export async function fullSaveFirst(what: string, options: FullSaveOptions = {}): Promise<boolean> {
  const reason = notSavedReason(await fullSave(options));
  if (reason === null) return true;
  console.error(`[universes] stopped — the current universe could not be saved, so ${what}:`, reason);
  windowActions().alert(notSavedAlert(what, reason));
  return false;
}

/**
 * Why the live state is not in the stored record after `result`, as text for
 * the user; null when an operation that saves first may go on.
 */
export function notSavedReason(result: FullSaveResult): string | null {
  if (result.outcome === 'failed') return errorText(result.error);
  if (result.outcome === 'refused') return NOT_SAVED_REFUSED;
  return null;
}

/**
 * Before the page goes away (unless it is leaving for a switch or one is under
 * way), writes the pending app state and starts a full save without waiting.
 */
export function installUnloadFullSave(win: Window = window): () => void {
  const handler = (): void => {
    if (isLeavingForSwitch() || isSwitchGuardHeld()) return;
    flushAppStateWrite();
    void fullSave();
  };
  win.addEventListener('beforeunload', handler);
  return () => win.removeEventListener('beforeunload', handler);
}

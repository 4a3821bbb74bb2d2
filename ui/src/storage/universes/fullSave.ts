// The full save: the live state packed into the window's universe record.
// Requests run strictly one after another, whatever the previous outcome.

import { packCurrentBundle } from '../bundle/pack';
import { flushAppStateWrite } from '../appStateWrite';
import { saveStatus } from '../saveStatus';
import { isLeavingForSwitch, isSwitchGuardHeld } from '../switchGuard';
import { saveActiveUniverseBundle } from './registry';
import { getWindowUniverseId, notifyUniverseListChanged } from './windowContext';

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

async function runFullSave(options: FullSaveOptions): Promise<void> {
  if (isSwitchGuardHeld() && !options.partOfSwitch) return;
  const id = getWindowUniverseId();
  if (id === null) return;
  try {
    beforeFullSave();
  } catch (err) {
    console.warn('[universes] before-save hook failed:', err);
  }
  saveStatus.fullSaveStarted();
  try {
    const bundle = packCurrentBundle();
    const saved = await saveActiveUniverseBundle(bundle, id);
    if (!saved) {
      saveStatus.fullSaveRefused();
      return;
    }
    saveStatus.fullSaveSucceeded();
    notifyUniverseListChanged();
  } catch (err) {
    saveStatus.fullSaveFailed(err);
  }
}

export function fullSave(options: FullSaveOptions = {}): Promise<void> {
  const run = (): Promise<void> => runFullSave(options);
  const next = chain.then(run, run);
  chain = next.catch(() => {});
  return next;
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

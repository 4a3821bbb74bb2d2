// The live universe of the main window, outside React: the app state store
// with its undo history, and every connection that keeps it saved and in
// step with other windows. Created once per window; `connect` wires the
// outside world and returns the function that unwires it.

import { installCardTextLifecycleFlush } from '../../cards/editor/cardEvents';
import { installAppStateLifecycleFlush } from '../../storage/appStateWrite';
import { cardTextStore } from '../../storage/cardTextStore';
import { createLightweightSave, type LightweightSave } from '../../storage/saveStatus';
import { markSaveStateError } from '../../storage/storageError';
import { createStorageWarningModel, type StorageWarningModel } from '../../storage/storageWarning';
import { isSwitchGuardHeld } from '../../storage/switchGuard';
import { fullSave, fullSaveFirst, setBeforeFullSave } from '../../storage/universes/fullSave';
import { getWindowUniverseId } from '../../storage/universes/windowContext';
import { startMindMapMessages } from '../../mindmap/messages';
import { defaultOrphanDeps, installOrphanIntake } from '../state/orphans';
import { connectAppStatePersistence, connectLightweightSave } from '../state/persistence';
import { createAppStateStore, type AppStateStore } from '../state/store';
import type { AppState } from '../state/types';
import { attachUndoHistory, type UndoHistory } from '../state/undoHistory';

export interface ShellSession {
  store: AppStateStore;
  history: UndoHistory;
  storageWarning: StorageWarningModel;
  lightweightSave: LightweightSave;
  /** ⌘S and every universe operation: drop the pending lightweight save, run a full save. */
  saveNow(): Promise<void>;
  /** Before the host restarts the app for an update: false (and the user told) when the save failed. */
  saveBeforeRelaunch(): Promise<boolean>;
  connect(): () => void;
}

export function createShellSession(initial: AppState): ShellSession {
  const store = createAppStateStore(initial);
  const history = attachUndoHistory(store);
  const storageWarning = createStorageWarningModel();
  const lightweightSave = createLightweightSave({
    flushCardText: () => cardTextStore.flush(),
    isSwitchInProgress: isSwitchGuardHeld,
    hasActiveUniverse: () => getWindowUniverseId() !== null,
  });

  const onAppStateWrite = (ok: boolean): void => {
    // The banner tells the user; the save state keeps the pill from claiming "Saved".
    if (!ok) markSaveStateError();
    storageWarning.appStateWriteResult(ok);
  };

  const connect = (): (() => void) => {
    setBeforeFullSave(() => lightweightSave.cancel());
    const stops = [
      storageWarning.listen(),
      connectAppStatePersistence(store, onAppStateWrite),
      connectLightweightSave(store, lightweightSave),
      installAppStateLifecycleFlush(),
      installCardTextLifecycleFlush(() => cardTextStore.leave(getWindowUniverseId())),
      installOrphanIntake(defaultOrphanDeps(store, getWindowUniverseId)),
      startMindMapMessages({ getState: store.getState, setState: store.replace }),
    ];
    return () => {
      setBeforeFullSave(() => {});
      lightweightSave.cancel();
      for (const stop of stops.reverse()) stop();
    };
  };

  return {
    store,
    history,
    storageWarning,
    lightweightSave,
    saveNow: async () => {
      await fullSave();
    },
    saveBeforeRelaunch: () => fullSaveFirst('the app was not restarted'),
    connect,
  };
}

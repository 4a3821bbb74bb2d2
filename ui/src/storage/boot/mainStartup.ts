// The main window's start-up, strictly in order. Maintenance failures never
// stop it; anything else that escapes shows the boot error screen.

import { initBlobStore } from '../blobStore';
import { initCardTextStore, replayUnsavedCardText } from '../cardTextStore';
import type { UniverseRecord } from '../universes/types';
import { setWindowUniverseId } from '../universes/windowContext';
import { showBootError } from './bootError';
import { initUniversesAndMigrate } from './initUniverses';
import {
  compactStorageOnceOnBoot,
  isBootCompactionDue,
  migrateCardTextToStore,
  readStorageUsage,
  restoreInterruptedRebuild,
  stripAllRollbackHistory,
} from './maintenanceSteps';
import { logStoragePersistence } from './persistence';
import { compactPresenterStore } from './presenterReclaim';
import { hideMaintenanceSplash, showMaintenanceSplash } from './splash';
import { applyViewModeAttribute } from './windowKind';

export interface MainStartupDeps {
  inHost(): boolean;
  relaunch(): Promise<void>;
  ensureSafetyCopiesDir(): Promise<unknown>;
  /** Starts the main window's responder on the Today channel. */
  startTodayChannel(): void;
  showMainWindow(universe: UniverseRecord): void;
  initUniverses?: () => Promise<UniverseRecord>;
}

export async function startMainWindow(deps: MainStartupDeps): Promise<void> {
  try {
    void logStoragePersistence(deps.inHost());

    await initBlobStore();
    await initCardTextStore();
    // Before the universe list is read: an empty list would otherwise start a fresh universe.
    try {
      await restoreInterruptedRebuild();
    } catch (err) {
      console.warn('[boot] restore after an interrupted rebuild skipped:', err);
    }
    const universe = await (deps.initUniverses ?? initUniversesAndMigrate)();
    setWindowUniverseId(universe.id);
    // Words typed just before the last window went away, not yet in the database.
    await replayUnsavedCardText(universe.id).catch((err: unknown) =>
      console.warn('[boot] unsaved card text kept for the next start:', err),
    );

    await compactPresenterStore().catch(() => {});

    const usage = await readStorageUsage();
    const due = isBootCompactionDue(Date.now(), usage);
    if (due) showMaintenanceSplash({ relaunch: deps.relaunch });
    try {
      await stripAllRollbackHistory();
      await compactStorageOnceOnBoot(usage);
    } catch (err) {
      console.warn('[boot] storage maintenance skipped:', err);
    } finally {
      if (due) hideMaintenanceSplash();
    }

    void Promise.resolve()
      .then(() => deps.ensureSafetyCopiesDir())
      .catch(() => {});
    try {
      deps.startTodayChannel();
    } catch (err) {
      console.warn('[boot] Today channel did not start:', err);
    }

    try {
      await migrateCardTextToStore();
    } catch (err) {
      console.warn('[boot] card-text migration skipped:', err);
    }

    applyViewModeAttribute();
    deps.showMainWindow(universe);
  } catch (err) {
    console.error('[boot] fatal boot failure:', err);
    showBootError(err);
  }
}

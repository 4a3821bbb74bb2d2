// The main window's universe operations: switch, new, rename, delete, and
// entering a universe. Each change of universe ends with a reload, so a window
// never changes its universe while it runs.

import { enterUniverse, entryFailureText } from './enter';
import { releaseSwitchGuard, takeSwitchGuard } from '../switchGuard';
import { sweepOrphanedContent } from '../sweep/sweep';
import { KEY_APP_STATE, KEY_VIEW_MODE } from '../keys';
import { newUniverseAppState, serialiseAppState } from '../../space/state/appState';
import { fullSaveFirst } from './fullSave';
import { writeUniverseSafetyCopy } from '../maintenance/rescueCopy';
import { untitledName } from './naming';
import {
  createUniverseFromBundle,
  deleteUniverse,
  getUniverse,
  listUniverses,
  renameUniverse,
} from './registry';
import type { UniverseBundle, UniverseRecord } from './types';
import { getWindowUniverseId, notifyUniverseListChanged, windowActions } from './windowContext';

export { enterUniverse };

export async function switchToUniverse(targetId: string): Promise<void> {
  if (targetId === getWindowUniverseId()) return;
  if (!takeSwitchGuard('switch')) return;
  try {
    if (!(await fullSaveFirst('nothing was switched', { partOfSwitch: true }))) {
      releaseSwitchGuard();
      return;
    }
    const target = await getUniverse(targetId);
    if (!target) {
      releaseSwitchGuard();
      return;
    }
    try {
      await enterUniverse(target);
    } catch (err) {
      console.error('[universes] switch unpack failed:', err);
      windowActions().alert(
        entryFailureText(`Couldn't open "${target.name}" — your current universe is untouched.`, `Couldn't open "${target.name}".`, err),
      );
    }
  } catch (err) {
    releaseSwitchGuard();
    throw err;
  }
}

/** The bundle of a brand-new universe: one empty "Untitled" globe in space mode. */
export function newUniverseBundle(): UniverseBundle {
  return {
    localStorage: { [KEY_APP_STATE]: serialiseAppState(newUniverseAppState()), [KEY_VIEW_MODE]: 'space' },
    blobs: { cardSvgs: {}, iconPhotos: {}, cardScenes: {} },
  };
}

export async function createNewUniverse(): Promise<void> {
  if (!takeSwitchGuard('new-universe')) return;
  let record: UniverseRecord;
  try {
    if (!(await fullSaveFirst('no new universe was made', { partOfSwitch: true }))) {
      releaseSwitchGuard();
      return;
    }
    record = await createUniverseFromBundle(untitledName(await listUniverses()), newUniverseBundle());
  } catch (err) {
    releaseSwitchGuard();
    throw err;
  }
  try {
    await enterUniverse(record);
  } catch (err) {
    console.error('[universes] new-universe unpack failed:', err);
    windowActions().alert(
      entryFailureText(
        `Couldn't switch into the new universe — staying on the current one. "${record.name}" was created and is available in the universe menu.`,
        `Couldn't switch into the new universe. "${record.name}" was created and is available in the universe menu.`,
        err,
      ),
    );
  }
}

/** Renames with a trimmed, non-empty name; the list (and this window's own name) is re-read. */
export async function renameUniverseAndRefresh(id: string, name: string): Promise<void> {
  const trimmed = name.trim();
  if (trimmed === '') return;
  await renameUniverse(id, trimmed);
  notifyUniverseListChanged();
}

export const preDeleteCopyFailedText = (name: string): string =>
  `A safety copy of "${name}" could not be written, so deleting it cannot be undone. Delete it anyway?`;

export async function deleteUniverseAndSweep(id: string): Promise<void> {
  if (id === getWindowUniverseId()) {
    windowActions().alert(
      'Switch to another universe before deleting this one — you can’t delete the universe you’re currently in.',
    );
    return;
  }
  // The record holds the universe's drawings and cards: a copy first, so a delete is never the end of them.
  const record = await getUniverse(id);
  if (!record) return;
  try {
    await writeUniverseSafetyCopy(record);
  } catch (err) {
    console.warn('[universes] pre-delete safety copy failed:', err);
    if (!windowActions().confirm(preDeleteCopyFailedText(record.name))) return;
  }
  await deleteUniverse(id);
  notifyUniverseListChanged();
  void sweepOrphanedContent().catch((err: unknown) => {
    console.warn('[universes] post-delete orphan sweep failed:', err);
  });
}

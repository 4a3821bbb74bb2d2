// Entering a universe: unpack it over the live state, make it active, reload.
// Any failure puts the previous live state back; when that cannot be done,
// the live state is rebuilt from this window's stored record, and when even
// that fails the live state is marked damaged so no save can overwrite the
// record with it.

import { isUnrevertedUnpack, unpackBundle, UnpackError, type UnpackReceipt } from '../bundle/unpack';
import { errorMessage } from '../blobStore/txn';
import { DAMAGED_NOTE, isLiveStateDamaged, markLiveStateDamaged } from '../liveDamage';
import { clearLeavingForSwitch, markLeavingForSwitch, releaseSwitchGuard } from '../switchGuard';
import { getUniverse, writeActiveUniverseId } from './registry';
import type { UniverseRecord } from './types';
import { errorText, getWindowUniverseId, windowActions } from './windowContext';

/** Unpacks the stored record of `id` over the live state; false when that fails. */
export async function rebuildLiveStateFromRecord(id: string | null): Promise<boolean> {
  if (id === null) return false;
  try {
    const record = await getUniverse(id);
    if (!record) return false;
    await unpackBundle(record.bundle);
    return true;
  } catch (err) {
    console.error('[universes] could not rebuild the live state from its stored record:', err);
    return false;
  }
}

async function undoEntry(receipt: UnpackReceipt, cause: unknown): Promise<UnpackError> {
  const what = `enterUniverse: could not make it the active universe (${errorMessage(cause)})`;
  try {
    await receipt.undo();
    return new UnpackError(`${what} — reverted to previous state`, true);
  } catch (undoErr) {
    return new UnpackError(`${what} — the previous state could NOT be put back (${errorMessage(undoErr)})`, false);
  }
}

/** After a failure that left the live state changed: rebuild it from the record, or mark it damaged. */
async function recoverLiveState(err: unknown): Promise<unknown> {
  const id = getWindowUniverseId();
  if (await rebuildLiveStateFromRecord(id)) {
    console.warn('[universes] live state rebuilt from its stored record after a failed switch');
    return new UnpackError(`${errorMessage(err)} — your universe was reopened from its last save instead`, true);
  }
  markLiveStateDamaged(id);
  return err;
}

/**
 * Leaves this window for `record`: unpacks it over the live state, makes it
 * active and reloads. On failure the leaving mark and the guard are released,
 * the current universe stays open (or is marked damaged, see above), and the
 * error is passed on.
 */
export async function enterUniverse(record: UniverseRecord): Promise<void> {
  if (record.id === '') {
    // The active id would read as none, and every later save would be refused.
    releaseSwitchGuard();
    throw new UnpackError('enterUniverse: this universe has an empty id and cannot be opened — nothing was changed', true);
  }
  markLeavingForSwitch();
  try {
    const receipt = await unpackBundle(record.bundle);
    try {
      writeActiveUniverseId(record.id);
    } catch (err) {
      throw await undoEntry(receipt, err);
    }
  } catch (err) {
    clearLeavingForSwitch();
    releaseSwitchGuard();
    throw isUnrevertedUnpack(err) ? await recoverLiveState(err) : err;
  }
  windowActions().reload();
}

/**
 * The alert after a failed entry: `untouched` (which says the current universe
 * stayed as it was) only when that is true, else `headline` with the note
 * that saving is paused.
 */
export function entryFailureText(untouched: string, headline: string, err: unknown): string {
  const lead = isLiveStateDamaged() ? `${headline} ${DAMAGED_NOTE}` : untouched;
  return `${lead}\n\n${errorText(err)}`;
}

// A full save is only a save once the stored record reads back with the
// content that was packed: the pill must never say saved for a copy that
// storage did not keep.

import { bundleContentHash } from './contentHash';
import { dbGet } from './db';
import { saveActiveUniverseBundle } from './registry';
import type { UniverseBundle, UniverseRecord } from './types';

export const NOT_READ_BACK_TEXT =
  'fullSave: the saved universe did not read back intact — your edits are still open here and the next save tries again';

async function readsBack(id: string, expected: string): Promise<boolean> {
  try {
    const stored = await dbGet(id);
    if (stored?.id !== id) return false;
    return (await bundleContentHash(stored.bundle)) === expected;
  } catch (err) {
    console.warn('[universes] reading the saved universe back failed:', err);
    return false;
  }
}

/**
 * `saveActiveUniverseBundle`, then a read-back compared by content hash; one
 * more write on a mismatch, then a failure. Null when the save was refused.
 */
export async function saveActiveUniverseBundleVerified(
  bundle: UniverseBundle,
  expected?: string | null,
): Promise<UniverseRecord | null> {
  const hash = await bundleContentHash(bundle);
  for (let attempt = 1; attempt <= 2; attempt++) {
    const saved = await saveActiveUniverseBundle(bundle, expected);
    if (!saved) return null;
    if (await readsBack(saved.id, hash)) return saved;
    console.warn(`[universes] the saved universe ${saved.id} did not read back intact (attempt ${attempt} of 2)`);
  }
  throw new Error(NOT_READ_BACK_TEXT);
}

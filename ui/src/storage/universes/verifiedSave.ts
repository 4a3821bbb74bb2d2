// A full save is only a save once the stored record reads back with the
// content that was packed: the pill must never say saved for a copy that
// storage did not keep.

import { sameBundleContent } from './contentHash';
import { saveActiveUniverseBundleReadBack } from './registry';
import type { UniverseBundle, UniverseRecord } from './types';

export const NOT_READ_BACK_TEXT =
  'fullSave: the saved universe did not read back intact — your edits are still open here and the next save tries again';

/**
 * `saveActiveUniverseBundle`, then the record as read back after the write
 * (the registry's own listing, so no second read) compared with the packed
 * bundle; one more write on a mismatch, then a failure. Null when refused.
 */
export async function saveActiveUniverseBundleVerified(
  bundle: UniverseBundle,
  expected?: string | null,
): Promise<UniverseRecord | null> {
  for (let attempt = 1; attempt <= 2; attempt++) {
    const result = await saveActiveUniverseBundleReadBack(bundle, expected);
    if (!result) return null;
    const { saved, readBack } = result;
    if (readBack?.id === saved.id && sameBundleContent(readBack.bundle, bundle)) return saved;
    console.warn(`[universes] the saved universe ${saved.id} did not read back intact (attempt ${attempt} of 2)`);
  }
  throw new Error(NOT_READ_BACK_TEXT);
}

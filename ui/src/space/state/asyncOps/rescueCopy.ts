// Rescue copies of a stored universe, written before another universe's
// stored bundle is edited. Until the Safety Copies writer is in place this
// answers "unavailable" (null), which callers treat like the preview does.

import type { UniverseRecord } from '../../../storage/universes/types';

/** The path of the written copy, or null when rescue copies are unavailable. */
export async function writeUniverseSafetyCopy(_universe: UniverseRecord): Promise<string | null> {
  return null;
}

/** Writes a rescue copy and carries on when that fails, logging `logLine`. */
export async function rescueCopyBeforeEdit(universe: UniverseRecord, logLine: string): Promise<void> {
  try {
    await writeUniverseSafetyCopy(universe);
  } catch (err) {
    console.warn(logLine, err);
  }
}

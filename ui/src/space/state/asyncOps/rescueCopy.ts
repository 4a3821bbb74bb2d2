// Rescue copies of a stored universe, written before another universe's
// stored bundle is edited.

import type { UniverseRecord } from '../../../storage/universes/types';
import { writeUniverseSafetyCopy } from '../../../storage/maintenance/rescueCopy';

export { writeUniverseSafetyCopy };

/** Writes a rescue copy and carries on when that fails, logging `logLine`. */
export async function rescueCopyBeforeEdit(universe: UniverseRecord, logLine: string): Promise<void> {
  try {
    await writeUniverseSafetyCopy(universe);
  } catch (err) {
    console.warn(logLine, err);
  }
}

// Duplicating a universe: a deep copy of its bundle under fresh item ids and a
// fresh universe id, named "<name> copy", "<name> copy 2", …

import { fullSaveFirst } from './fullSave';
import { newUniverseId } from './ids';
import { copyName } from './naming';
import { getUniverse, listUniverses, putUniverse } from './registry';
import { withFreshIds } from './remap';
import type { UniverseRecord } from './types';
import { getWindowUniverseId, notifyUniverseListChanged } from './windowContext';

export async function duplicateUniverse(id: string): Promise<UniverseRecord | null> {
  // A copy of the stored record would silently miss the unsaved edits.
  if (id === getWindowUniverseId() && !(await fullSaveFirst('no copy was made'))) return null;
  const source = await getUniverse(id);
  if (!source) return null;
  const all = await listUniverses();
  const now = Date.now();
  const record: UniverseRecord = {
    id: newUniverseId(),
    name: copyName(source.name, all),
    createdAt: now,
    updatedAt: now,
    bundle: withFreshIds(structuredClone(source.bundle)),
    history: [],
  };
  await putUniverse(record);
  notifyUniverseListChanged();
  return record;
}

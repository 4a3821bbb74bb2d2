// Rescue copies: a .verse file of a stored universe, written into the Safety
// Copies folder before anything edits that universe behind the user's back.

import { buildUniverseExportJson } from '../bundle/exportText';
import type { UniverseRecord } from '../universes/types';
import { rescueBaseName, uniqueName } from './names';
import { joinPath, safetyHost, type SafetyHost } from './safetyHost';

export const FOLDER_UNAVAILABLE = 'Safety Copies folder is unavailable — safety copy not written.';

// Names handed out in this window and not yet written, so two copies started
// together never pick the same free name.
const claimed = new Set<string>();

/** The written file's path, or null outside the host. */
export async function writeUniverseSafetyCopy(
  universe: UniverseRecord,
  host: SafetyHost = safetyHost(),
  now: Date = new Date(),
): Promise<string | null> {
  if (!host.isHost()) return null;
  const folder = await host.folder();
  if (!folder) throw new Error(FOLDER_UNAVAILABLE);
  const existing = await host.list(folder);
  const name = uniqueName(rescueBaseName(universe.name, now), '.verse', new Set([...existing, ...claimed]));
  claimed.add(name);
  const path = joinPath(folder, name);
  try {
    await host.writeText(path, await buildUniverseExportJson(universe, universe.name, now));
  } finally {
    // Written, the file itself holds the name; failed, the name is free again.
    claimed.delete(name);
  }
  return path;
}

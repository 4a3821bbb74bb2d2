// Saving a universe as a .verse file: through the host's save dialog, or as a
// browser download in the preview.

import { buildUniverseExportJson } from '../bundle/exportText';
import { baseNameOfPath, verseFilenameFor } from '../bundle/fileNames';
import { kvGet, kvSet } from '../facilities/kv';
import { KEY_BACKUP_FOLDER, KEY_DIAGNOSTICS_LOG, KEY_INSTRUMENTATION_LOG } from '../keys';
import { packCurrentBundle } from '../bundle/pack';
import { isLiveStateDamaged } from '../liveDamage';
import { fullSave, NOT_SAVED_REFUSED } from '../universes/fullSave';
import { getUniverse, readUniverseRegistry } from '../universes/registry';
import type { UniverseRecord } from '../universes/types';
import { errorText, getWindowUniverseId, windowActions } from '../universes/windowContext';
import { verseHost, type VerseHost } from './host';

export const VERSE_FILTER = { name: 'Verse Universe', extensions: ['verse'] };
export const DOWNLOAD_RELEASE_MS = 5000;

/** The folder part of a path (up to the last "/" or "\"), or null when there is none. */
export function folderOfPath(path: string): string | null {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut > 0 ? path.slice(0, cut) : null;
}

/** Log keys stay home: their lines name this machine's universes and folders. */
const NOT_SHARED = [KEY_DIAGNOSTICS_LOG, KEY_INSTRUMENTATION_LOG];

export function withoutLogs(universe: UniverseRecord): UniverseRecord {
  const localStorage = { ...universe.bundle.localStorage };
  for (const key of NOT_SHARED) delete localStorage[key];
  return { ...universe, bundle: { ...universe.bundle, localStorage } };
}

/** Offers the .verse text as a download (outside the host). */
export async function downloadUniverseAsVerse(
  universe: UniverseRecord,
  fileName?: string | null,
  doc: Document = document,
): Promise<void> {
  const name = fileName || verseFilenameFor(universe);
  const text = await buildUniverseExportJson(withoutLogs(universe), baseNameOfPath(name) ?? universe.name);
  downloadText(text, name, doc);
}

/** Offers JSON text as a download named `fileName`; the link's address is released after a while. */
export function downloadText(text: string, fileName: string, doc: Document = document): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const link = doc.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  link.style.display = 'none';
  doc.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_RELEASE_MS);
}

async function saveThroughDialog(universe: UniverseRecord, host: VerseHost): Promise<void> {
  const name = verseFilenameFor(universe);
  const folder = kvGet(KEY_BACKUP_FOLDER);
  const path = await host.saveDialog({
    title: 'Save universe as .verse',
    defaultPath: folder ? `${folder}/${name}` : name,
    filters: [VERSE_FILTER],
  });
  if (!path) return;
  const exportName = baseNameOfPath(path) ?? universe.name;
  await host.writeTextFile(path, await buildUniverseExportJson(withoutLogs(universe), exportName));
  const chosenFolder = folderOfPath(path);
  if (chosenFolder !== null) {
    try {
      kvSet(KEY_BACKUP_FOLDER, chosenFolder);
    } catch {
      /* only a convenience for next time */
    }
  }
}

/**
 * The open universe as the file should hold it. After a failed full save the
 * stored record misses the newest edits, so the file is made from the live
 * state instead: the copy the user is told about is the one they see.
 */
async function openUniverseForFile(id: string): Promise<UniverseRecord | undefined> {
  const result = await fullSave();
  if (result.outcome === 'refused') throw new Error(NOT_SAVED_REFUSED);
  // A damaged live state is no copy at all: the stored record is then the sound one.
  if (result.outcome !== 'failed' || isLiveStateDamaged()) return getUniverse(id);
  console.warn('[verse] full save failed; the file is made from the live state:', result.error);
  let stored: UniverseRecord | undefined;
  try {
    stored = await getUniverse(id);
  } catch {
    /* the database may be what failed */
  }
  const name = stored?.name ?? readUniverseRegistry().find((e) => e.id === id)?.name ?? 'Untitled';
  const now = Date.now();
  return { createdAt: now, history: [], ...stored, id, name, updatedAt: now, bundle: packCurrentBundle() };
}

/** Index menu "Save as .verse…" (and the save after importing an old backup). */
export async function saveUniverseToFile(id: string, host: VerseHost = verseHost()): Promise<void> {
  try {
    const universe = id === getWindowUniverseId() ? await openUniverseForFile(id) : await getUniverse(id);
    if (!universe) throw new Error(`universe ${id} not found`);
    if (host.isHost()) await saveThroughDialog(universe, host);
    else await downloadUniverseAsVerse(universe);
  } catch (err) {
    console.error('[verse] save failed:', err);
    windowActions().alert(`Save failed: ${errorText(err)}`);
  }
}

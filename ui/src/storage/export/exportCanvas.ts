// "Export as JSON Canvas…": a universe written as a .canvas file, through the
// host's save dialog or, outside the host, as a download.

import { verseFilenameFor, VERSE_EXTENSION } from '../bundle/fileNames';
import { packCurrentBundle } from '../bundle/pack';
import { kvGet } from '../facilities/kv';
import { KEY_BACKUP_FOLDER } from '../keys';
import { getUniverse, readUniverseRegistry } from '../universes/registry';
import type { UniverseBundle } from '../universes/types';
import { errorText, getWindowUniverseId, windowActions } from '../universes/windowContext';
import { verseHost, type VerseHost } from '../verse/host';
import { downloadText } from '../verse/saveToFile';
import { jsonCanvasText } from './jsonCanvas';

export const CANVAS_FILTER = { name: 'JSON Canvas', extensions: ['canvas'] };
export const EXPORT_FAILED_PREFIX = 'Export failed: ';

export function canvasFileNameFor(name: string): string {
  return `${verseFilenameFor({ name }).slice(0, -VERSE_EXTENSION.length)}.canvas`;
}

/** The universe as it is now: the open one from the live state, any other as stored. */
async function universeToExport(id: string): Promise<{ name: string; bundle: UniverseBundle }> {
  if (id === getWindowUniverseId()) {
    const stored = readUniverseRegistry().find((e) => e.id === id);
    return { name: stored?.name ?? 'Untitled', bundle: packCurrentBundle() };
  }
  const record = await getUniverse(id);
  if (!record) throw new Error(`universe ${id} not found`);
  return { name: record.name, bundle: record.bundle };
}

export async function exportUniverseAsJsonCanvas(id: string, host: VerseHost = verseHost()): Promise<void> {
  try {
    const universe = await universeToExport(id);
    const text = jsonCanvasText(universe.bundle);
    const fileName = canvasFileNameFor(universe.name);
    if (!host.isHost()) {
      downloadText(text, fileName);
      return;
    }
    const folder = kvGet(KEY_BACKUP_FOLDER);
    const path = await host.saveDialog({
      title: 'Export as JSON Canvas',
      defaultPath: folder ? `${folder}/${fileName}` : fileName,
      filters: [CANVAS_FILTER],
    });
    if (path) await host.writeTextFile(path, text);
  } catch (err) {
    console.error('[verse] JSON Canvas export failed:', err);
    windowActions().alert(`${EXPORT_FAILED_PREFIX}${errorText(err)}`);
  }
}

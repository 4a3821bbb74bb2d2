// The rebuild marker: written (naming its backup) before a database is
// deleted, cleared once the rebuild is verified. Found at start it means the
// rebuild was cut short; what the databases miss is put back from the backup.

import { blobStore } from '../blobStore';
import { bundleProblem } from '../bundle/validate';
import { kvGet, kvRemove, kvSet } from '../facilities/kv';
import { KEY_COMPACTION_REBUILD } from '../keys';
import { dbGetAll, dbPut } from '../universes/db';
import { refreshUniverseRegistryMirror } from '../universes/registry';
import type { UniverseBundle } from '../universes/types';
import { errorText, windowActions } from '../universes/windowContext';
import { product } from '../../product';
import type { Backup, BackupEntry } from './backup';
import { joinPath, safetyHost, type SafetyHost } from './safetyHost';

export function writeRebuildMarker(backup: Backup): void {
  kvSet(KEY_COMPACTION_REBUILD, JSON.stringify(backup));
  if (kvGet(KEY_COMPACTION_REBUILD) === null) throw new Error('the rebuild marker did not read back');
}

export function clearRebuildMarker(): void {
  try {
    kvRemove(KEY_COMPACTION_REBUILD);
  } catch {
    /* the next start finds nothing missing and clears it */
  }
}

function isEntry(v: unknown): v is BackupEntry {
  if (typeof v !== 'object' || v === null) return false;
  const e = v as Record<string, unknown>;
  return (
    typeof e.id === 'string' &&
    typeof e.name === 'string' &&
    typeof e.createdAt === 'number' &&
    typeof e.updatedAt === 'number' &&
    typeof e.file === 'string' &&
    !/[/\\]/.test(e.file)
  );
}

/** The marker when it is present and sound; a damaged one is null. */
export function readRebuildMarker(): Backup | null {
  const text = kvGet(KEY_COMPACTION_REBUILD);
  if (text === null) return null;
  try {
    const v = JSON.parse(text) as Record<string, unknown>;
    const live = v.live;
    if (typeof v.folder !== 'string' || !Array.isArray(v.universes) || !v.universes.every(isEntry)) return null;
    if (live !== null && (typeof live !== 'string' || /[/\\]/.test(live))) return null;
    return { folder: v.folder, universes: v.universes, live };
  } catch {
    return null;
  }
}

async function readBundle(host: SafetyHost, folder: string, file: string): Promise<UniverseBundle> {
  const parsed = JSON.parse(await host.readText(joinPath(folder, file))) as { universe?: { bundle?: unknown } };
  const bundle = parsed?.universe?.bundle;
  const problem = bundleProblem(bundle);
  if (problem !== null) throw new Error(`${file}: ${problem}`);
  return bundle as UniverseBundle;
}

/** True only when the backup's parent folder lists and the backup is not in it. */
async function backupGone(host: SafetyHost, folder: string): Promise<boolean> {
  const path = folder.replace(/\/+$/, '');
  const cut = path.lastIndexOf('/');
  if (cut <= 0) return false;
  try {
    return !(await host.list(path.slice(0, cut))).includes(path.slice(cut + 1));
  } catch {
    return false;
  }
}

export const restoredText = (n: number, folder: string): string =>
  `${product.productName} was interrupted while tidying storage last time. ${n} item(s) were restored from the safety copies in ${folder} — nothing was lost.`;
export const restoreFailedText = (folder: string, err: unknown): string =>
  `${product.productName} was interrupted while tidying storage last time and could not restore everything automatically (${errorText(err)}). Your safety copies are in ${folder}; it will try again at the next start.`;

/**
 * Puts back every universe the marker names that is missing or older than
 * its backup, and every blob the live backup holds that the blob store lacks.
 * Tells the user what happened; clears the marker only when all is back.
 */
export async function restoreInterruptedRebuild(host: SafetyHost = safetyHost()): Promise<number> {
  if (kvGet(KEY_COMPACTION_REBUILD) === null) return 0;
  const marker = readRebuildMarker();
  if (!marker) {
    console.warn('[universes] rebuild marker unreadable; cleared');
    clearRebuildMarker();
    return 0;
  }
  let restored = 0;
  try {
    const present = new Map((await dbGetAll()).map((r) => [r.id, r.updatedAt]));
    const missing = marker.universes.some((e) => (present.get(e.id) ?? -Infinity) < e.updatedAt);
    // The backup is removed only after both rebuilds verified and the marker
    // was cleared; a removal of the marker that did not reach the disk before
    // the app stopped leaves it naming a backup that is gone.
    if (!missing && (await backupGone(host, marker.folder))) {
      console.warn('[universes] rebuild marker names a removed backup; the rebuild had finished — cleared');
      clearRebuildMarker();
      return 0;
    }
    for (const e of marker.universes) {
      const stored = present.get(e.id);
      if (stored !== undefined && stored >= e.updatedAt) continue;
      const bundle = await readBundle(host, marker.folder, e.file);
      await dbPut({ id: e.id, name: e.name, createdAt: e.createdAt, updatedAt: e.updatedAt, bundle, history: [] });
      restored++;
    }
    if (marker.live !== null) {
      const live = await readBundle(host, marker.folder, marker.live);
      restored += await blobStore.putMissing(live.blobs);
    }
  } catch (err) {
    console.error('[universes] restore after an interrupted rebuild failed:', err);
    windowActions().alert(restoreFailedText(marker.folder, err));
    return restored;
  }
  if (restored > 0) {
    console.warn(`[universes] restored ${restored} item(s) after an interrupted rebuild`);
    try {
      await refreshUniverseRegistryMirror();
    } catch {
      /* the list is read from the database anyway */
    }
    windowActions().alert(restoredText(restored, marker.folder));
  }
  clearRebuildMarker();
  return restored;
}

// Compaction: the universe database and the blob store are rebuilt to give
// back dead space. Nothing is deleted before a complete backup exists and a
// marker naming it is stored; the backup stays until both rebuilds verify.

import { blobStore, type BlobSnapshot } from '../blobStore';
import { packCurrentBundle } from '../bundle/pack';
import { storageEstimate } from '../facilities/estimate';
import { dbGetAll } from '../universes/db';
import { getActiveUniverseId, readUniverseRegistry, refreshUniverseRegistryMirror } from '../universes/registry';
import type { UniverseRecord } from '../universes/types';
import { errorText, getWindowUniverseId } from '../universes/windowContext';
import { writePreCompactionBackup, type Backup, type LiveCopy } from './backup';
import { clearRebuildMarker, writeRebuildMarker } from './marker';
import { blobsNotBack, rebuildUniversesDb, universesNotBack } from './rebuild';
import { safetyHost, type SafetyHost } from './safetyHost';

export const BACKUP_FAILED_TEXT =
  'pre-compaction safety copies could not be written — compaction aborted, nothing was changed.';
export const NO_BACKUP_TEXT = 'no Safety Copies folder outside the desktop app — compaction skipped, nothing was changed.';

export interface CompactionDeps {
  host?: SafetyHost;
  /** The open universe's live state, blobs included; null when there is none. */
  liveCopy?: (blobs: BlobSnapshot) => LiveCopy | null;
  rebuildUniverses?: (records: readonly UniverseRecord[]) => Promise<void>;
  rebuildBlobs?: (snapshot: BlobSnapshot) => Promise<void>;
}

function defaultLiveCopy(blobs: BlobSnapshot): LiveCopy | null {
  const id = getWindowUniverseId() ?? getActiveUniverseId();
  if (id === null) return null;
  const name = readUniverseRegistry().find((e) => e.id === id)?.name ?? 'open universe';
  // Every blob the store holds, not only the referenced ones: the rebuild writes them all.
  return { id, name, bundle: { ...packCurrentBundle(), blobs } };
}

/** Runs `rebuild`, once more on failure; throws with the texts users and logs rely on. */
async function rebuildWithRetry(what: string, rebuild: () => Promise<void>, folder: string): Promise<void> {
  try {
    await rebuild();
    return;
  } catch (first) {
    console.warn(`[universes] ${what} rebuild failed mid-write — attempting restore from the pre-compaction backup:`, first);
    try {
      await rebuild();
    } catch (second) {
      throw new Error(
        `compaction rebuild failed AND the automatic restore failed (${errorText(second)}) — restore manually from the backup at ${folder}`,
      );
    }
    throw new Error(
      `compaction rebuild failed mid-write (universes were restored automatically; backup retained at ${folder}): ${errorText(first)}`,
    );
  }
}

async function verifyUniverses(records: readonly UniverseRecord[], folder: string): Promise<void> {
  const missing = await universesNotBack(records);
  if (missing.length > 0) {
    throw new Error(
      `compaction verify failed: ${records.length - missing.length}/${records.length} universes restored — backup retained at ${folder}`,
    );
  }
}

async function verifyBlobs(snapshot: BlobSnapshot, folder: string): Promise<void> {
  const missing = await blobsNotBack(snapshot);
  if (missing.length > 0) {
    throw new Error(`compaction verify failed: ${missing.length} blob(s) missing after the rebuild — backup retained at ${folder}`);
  }
}

/**
 * Backs up, marks, rebuilds both databases and verifies them; removes the
 * backup and the marker only when everything is back. Any failure leaves the
 * marker and the backup, so the next start restores what is missing.
 */
export async function compactDatabases(deps: CompactionDeps = {}): Promise<void> {
  const host = deps.host ?? safetyHost();
  if (!host.isHost()) throw new Error(NO_BACKUP_TEXT);
  const records = await dbGetAll();
  const blobs = await blobStore.storedAndCached();
  const live = (deps.liveCopy ?? defaultLiveCopy)(blobs);
  const result = await writePreCompactionBackup(records, live, host);
  if (result.status !== 'written') throw new Error(BACKUP_FAILED_TEXT);
  const backup: Backup = result.backup;
  try {
    writeRebuildMarker(backup);
  } catch (err) {
    console.warn('[universes] could not store the rebuild marker:', err);
    throw new Error(BACKUP_FAILED_TEXT);
  }

  if (records.length > 0) {
    await rebuildWithRetry('compaction', () => (deps.rebuildUniverses ?? rebuildUniversesDb)(records), backup.folder);
    await verifyUniverses(records, backup.folder);
    try {
      await refreshUniverseRegistryMirror();
    } catch {
      /* the list is read from the database anyway */
    }
  }
  await rebuildWithRetry('blob store', () => (deps.rebuildBlobs ?? blobStore.rebuildFrom)(blobs), backup.folder);
  await verifyBlobs(blobs, backup.folder);

  clearRebuildMarker();
  try {
    await host.removeFolder(backup.folder);
  } catch (err) {
    console.warn('[universes] could not remove the pre-compaction backup (kept):', err);
  }
}

export async function readStorageUsage(): Promise<number | null> {
  return (await storageEstimate()).usage;
}

export async function compactStorage(deps: CompactionDeps = {}): Promise<{ beforeBytes: number; afterBytes: number }> {
  const beforeBytes = (await readStorageUsage()) ?? 0;
  await compactDatabases(deps);
  const afterBytes = (await readStorageUsage()) ?? 0;
  return { beforeBytes, afterBytes };
}

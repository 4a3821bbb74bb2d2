// Rebuilding the universe database and the blob store from records read
// before: delete, create afresh, write back, then check that every id (and
// every universe's updatedAt) is there again.

import { blobStore, BLOB_KINDS, type BlobSnapshot } from '../blobStore';
import { deleteDatabase, transactionDone } from '../facilities/idb';
import { DB_UNIVERSES, EVENT_IDB_DELETE_BLOCKED } from '../keys';
import { closeUniversesDb, dbGetAll, openUniversesDb, UNIVERSES_STORE } from '../universes/db';
import type { UniverseRecord } from '../universes/types';

function announceBlocked(name: string): void {
  try {
    window.dispatchEvent(new CustomEvent(EVENT_IDB_DELETE_BLOCKED, { detail: name }));
  } catch {
    /* no window to tell; keep waiting */
  }
}

export async function rebuildUniversesDb(records: readonly UniverseRecord[]): Promise<void> {
  await closeUniversesDb();
  await deleteDatabase(DB_UNIVERSES, { blocked: () => announceBlocked(DB_UNIVERSES) });
  const db = await openUniversesDb();
  const tx = db.transaction(UNIVERSES_STORE, 'readwrite');
  const os = tx.objectStore(UNIVERSES_STORE);
  for (const r of records) os.put(r);
  await transactionDone(tx);
}

/** Ids whose record is missing or not the one read before (by updatedAt). */
export async function universesNotBack(records: readonly UniverseRecord[]): Promise<string[]> {
  const now = new Map((await dbGetAll()).map((r) => [r.id, r.updatedAt]));
  return records.filter((r) => now.get(r.id) !== r.updatedAt).map((r) => r.id);
}

export async function blobsNotBack(snapshot: BlobSnapshot): Promise<string[]> {
  const stored = await blobStore.storedIds();
  const missing: string[] = [];
  for (const kind of BLOB_KINDS) {
    for (const id of Object.keys(snapshot[kind])) if (!stored[kind].has(id)) missing.push(`${kind}/${id}`);
  }
  return missing;
}

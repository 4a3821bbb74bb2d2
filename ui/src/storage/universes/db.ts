// The universe database: one shared connection per window.

import { openDatabase, requestToPromise, transactionDone } from '../facilities/idb';
import { DB_UNIVERSES } from '../keys';
import type { UniverseRecord } from './types';

export const UNIVERSES_DB_VERSION = 1;
export const UNIVERSES_STORE = 'universes';
/** Created with the database; nothing reads or writes it. */
export const META_STORE = '_meta';

let pending: Promise<IDBDatabase> | null = null;

export function openUniversesDb(): Promise<IDBDatabase> {
  if (pending) return pending;
  const opening = openDatabase(DB_UNIVERSES, UNIVERSES_DB_VERSION, {
    upgrade(db) {
      if (!db.objectStoreNames.contains(UNIVERSES_STORE)) db.createObjectStore(UNIVERSES_STORE, { keyPath: 'id' });
      if (!db.objectStoreNames.contains(META_STORE)) db.createObjectStore(META_STORE);
    },
    blocked() {
      console.warn('[universes] DB upgrade blocked — close other tabs of this app and reload.');
    },
  }).then((db) => {
    const forget = (): void => {
      if (pending === opening) pending = null;
    };
    // Another window deleting or upgrading the database closes this connection.
    db.onversionchange = () => {
      db.close();
      forget();
    };
    db.onclose = forget;
    return db;
  });
  pending = opening;
  // An open error fails this operation only; the next one tries again.
  opening.catch(() => {
    if (pending === opening) pending = null;
  });
  return opening;
}

/** Closes the shared connection (database rebuilds, tests). */
export async function closeUniversesDb(): Promise<void> {
  const p = pending;
  pending = null;
  if (!p) return;
  try {
    (await p).close();
  } catch {
    /* never opened */
  }
}

async function store(mode: IDBTransactionMode): Promise<{ tx: IDBTransaction; os: IDBObjectStore }> {
  const db = await openUniversesDb();
  const tx = db.transaction(UNIVERSES_STORE, mode);
  return { tx, os: tx.objectStore(UNIVERSES_STORE) };
}

function isReadableRecord(value: unknown): value is UniverseRecord {
  return typeof value === 'object' && value !== null && typeof (value as { id?: unknown }).id === 'string';
}

/**
 * Every record that can be read. When one cannot be (the batch read fails),
 * the records are read one by one and the unreadable ones are left out, so a
 * single bad record never hides the others.
 */
export async function dbGetAll(): Promise<UniverseRecord[]> {
  let all: unknown[];
  try {
    const { os } = await store('readonly');
    all = await requestToPromise(os.getAll());
  } catch (err) {
    console.warn('[universes] listing failed; reading records one by one:', err);
    const { os } = await store('readonly');
    const keys = await requestToPromise(os.getAllKeys());
    all = [];
    for (const key of keys) {
      try {
        const { os: one } = await store('readonly');
        all.push(await requestToPromise(one.get(key)));
      } catch (oneErr) {
        console.warn(`[universes] skipped unreadable universe record ${String(key).slice(0, 80)}:`, oneErr);
      }
    }
  }
  return all.filter(isReadableRecord);
}

export async function dbGet(id: string): Promise<UniverseRecord | undefined> {
  const { os } = await store('readonly');
  return (await requestToPromise(os.get(id))) as UniverseRecord | undefined;
}

export async function dbPut(record: UniverseRecord): Promise<void> {
  const { tx, os } = await store('readwrite');
  os.put(record);
  await transactionDone(tx);
}

export async function dbDelete(id: string): Promise<void> {
  const { tx, os } = await store('readwrite');
  os.delete(id);
  await transactionDone(tx);
}

// Exact pictures of everything stored, for before/after comparisons in
// storage tests: every database (read over a separate connection, so no cache
// can hide a difference), the whole key-value store and, when given, the
// window's in-memory caches.

import { isDeepStrictEqual } from 'node:util';
import { DB_BLOBS, DB_CARDTEXT, DB_UNIVERSES } from '../keys';

export type StoreContent = Record<string, unknown>;

export interface StorageSnapshot {
  /** Every key of the key-value store with its value. */
  kv: Record<string, string>;
  /** Database name → store name → key → value. */
  databases: Record<string, Record<string, StoreContent>>;
  /** What the window's caches held, when caches were given. */
  caches?: Record<string, unknown>;
}

/** Read-outs of in-memory state to include, by name (e.g. the blob and card text caches). */
export type CacheReaders = Record<string, () => unknown>;

function done<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function readDatabase(name: string): Promise<Record<string, StoreContent>> {
  const open = indexedDB.open(name);
  const db = await done(open);
  try {
    const out: Record<string, StoreContent> = {};
    const names = Array.from(db.objectStoreNames).sort();
    if (names.length === 0) return out;
    const tx = db.transaction(names, 'readonly');
    for (const storeName of names) {
      const store = tx.objectStore(storeName);
      const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
      out[storeName] = Object.fromEntries(keys.map((k, i) => [String(k), values[i]]));
    }
    return out;
  } finally {
    db.close();
  }
}

function readKv(): Record<string, string> {
  const out: Record<string, string> = {};
  for (let i = 0; i < localStorage.length; i++) {
    const key = localStorage.key(i);
    if (key !== null) out[key] = localStorage.getItem(key) ?? '';
  }
  return out;
}

/** Everything stored now. Databases that do not exist are left out (reading one would create it). */
export async function captureStorage(caches?: CacheReaders): Promise<StorageSnapshot> {
  const infos = await indexedDB.databases();
  const databases: StorageSnapshot['databases'] = {};
  for (const name of infos.map((i) => i.name).filter((n): n is string => typeof n === 'string').sort()) {
    databases[name] = await readDatabase(name);
  }
  const snapshot: StorageSnapshot = { kv: readKv(), databases };
  if (caches) snapshot.caches = Object.fromEntries(Object.entries(caches).map(([k, read]) => [k, structuredClone(read())]));
  return snapshot;
}

/** The stored universe records by id. */
export function universesOf(s: StorageSnapshot): StoreContent {
  return s.databases[DB_UNIVERSES]?.universes ?? {};
}

/**
 * The live state of the open universe: per-universe keys (everything under
 * the prefix that the caller does not call global), the blob and card text
 * databases and the caches.
 */
export function liveStateOf(s: StorageSnapshot, isPerUniverseKey: (key: string) => boolean): unknown {
  return {
    kv: Object.fromEntries(Object.entries(s.kv).filter(([k]) => isPerUniverseKey(k))),
    blobs: s.databases[DB_BLOBS] ?? {},
    cardText: s.databases[DB_CARDTEXT] ?? {},
    caches: s.caches,
  };
}

/**
 * Ids of stored universes that are neither exactly as in `before` nor exactly
 * as in `after` (a universe missing from one side counts as "absent" there).
 * Empty when every record is wholly old or wholly new.
 */
export function mixedUniverses(now: StorageSnapshot, before: StorageSnapshot, after: StorageSnapshot): string[] {
  const current = universesOf(now);
  const old = universesOf(before);
  const next = universesOf(after);
  const ids = new Set([...Object.keys(current), ...Object.keys(old), ...Object.keys(next)]);
  const mixed: string[] = [];
  for (const id of [...ids].sort()) {
    const matches = (side: StoreContent): boolean =>
      Object.hasOwn(side, id) === Object.hasOwn(current, id) && isDeepStrictEqual(side[id], current[id]);
    if (!matches(old) && !matches(next)) mixed.push(id);
  }
  return mixed;
}

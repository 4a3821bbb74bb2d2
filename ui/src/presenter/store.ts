// The payload database: the main window puts one payload per presentation,
// the presenter reads it by key. Connections close as soon as their one
// transaction ends, so nothing here holds up the main window's reclaim.

import { openDatabase, requestToPromise, transactionDone } from '../storage/facilities/idb';
import { DB_PRESENTER } from '../storage/keys';
import type { PresenterPayload } from './payload';

export const PRESENTER_DB_VERSION = 1;
export const PAYLOAD_STORE = 'payloads';
export const PAYLOAD_MAX_AGE_MS = 24 * 60 * 60 * 1000;
const KEY_PREFIX = 'p-';

export function payloadKey(now: number): string {
  return `${KEY_PREFIX}${now}`;
}

/** Keys of payloads older than a day; keys not of our form are left alone. */
export function staleKeys(keys: readonly IDBValidKey[], now: number): string[] {
  return keys.filter((key): key is string => {
    if (typeof key !== 'string' || !key.startsWith(KEY_PREFIX)) return false;
    const stamp = Number(key.slice(KEY_PREFIX.length));
    return key.length > KEY_PREFIX.length && Number.isFinite(stamp) && now - stamp > PAYLOAD_MAX_AGE_MS;
  });
}

function open(): Promise<IDBDatabase> {
  return openDatabase(DB_PRESENTER, PRESENTER_DB_VERSION, {
    upgrade(db) {
      if (!db.objectStoreNames.contains(PAYLOAD_STORE)) db.createObjectStore(PAYLOAD_STORE);
    },
  });
}

/**
 * Sweeps day-old payloads and puts this one under `key`, all in one
 * transaction: a failure leaves the database as it was and rejects.
 */
export async function storePayload(key: string, payload: PresenterPayload, now: number): Promise<void> {
  let db: IDBDatabase;
  try {
    db = await open();
  } catch (err) {
    throw new Error(`storePayload: ${messageOf(err)}`);
  }
  try {
    const tx = db.transaction(PAYLOAD_STORE, 'readwrite');
    const done = transactionDone(tx);
    const store = tx.objectStore(PAYLOAD_STORE);
    const listed = requestToPromise(store.getAllKeys()).then((keys) => {
      for (const stale of staleKeys(keys, now)) store.delete(stale);
      store.put(payload, key);
    });
    // A failed request aborts the transaction; the abort is what we report.
    listed.catch(() => {});
    await done;
  } catch (err) {
    throw new Error(`storePayload: ${messageOf(err)}`);
  } finally {
    db.close();
  }
}

/** The stored value under `key` (undefined when there is none). Rejects when reading fails. */
export async function readPayload(key: string): Promise<unknown> {
  const db = await open();
  try {
    const tx = db.transaction(PAYLOAD_STORE, 'readonly');
    const done = transactionDone(tx);
    const value = await requestToPromise(tx.objectStore(PAYLOAD_STORE).get(key));
    await done;
    return value;
  } finally {
    db.close();
  }
}

function messageOf(err: unknown): string {
  return err instanceof Error ? err.message : String(err);
}

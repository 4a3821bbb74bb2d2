// Helpers for tests of the object stores: a fresh database world per test,
// injected write failures and raw reads that bypass the caches.

import { IDBFactory } from 'fake-indexeddb';
import { vi } from 'vitest';

export function freshIndexedDb(): void {
  globalThis.indexedDB = new IDBFactory();
}

/** Makes every put into an object store named `storeName` throw until the returned undo is called. */
export function failPutsTo(storeName: string, error: Error = new DOMException('disk full', 'QuotaExceededError')) {
  const original = IDBObjectStore.prototype.put;
  const spy = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (
    this: IDBObjectStore,
    value: unknown,
    key?: IDBValidKey,
  ) {
    if (this.name === storeName) throw error;
    return original.call(this, value, key);
  });
  return () => spy.mockRestore();
}

/** Every entry of one store, read with a separate connection. */
export async function readRaw(dbName: string, storeName: string): Promise<Record<string, unknown>> {
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const req = indexedDB.open(dbName);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
  try {
    if (!db.objectStoreNames.contains(storeName)) return {};
    const store = db.transaction(storeName, 'readonly').objectStore(storeName);
    const [keys, values] = await Promise.all([
      new Promise<IDBValidKey[]>((resolve, reject) => {
        const r = store.getAllKeys();
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      }),
      new Promise<unknown[]>((resolve, reject) => {
        const r = store.getAll();
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      }),
    ]);
    return Object.fromEntries(keys.map((k, i) => [String(k), values[i]]));
  } finally {
    db.close();
  }
}

function describe(value: unknown): string {
  if (typeof value === 'object' && value !== null && typeof (value as { message?: unknown }).message === 'string') {
    return (value as { message: string }).message;
  }
  return String(value);
}

/** Collects console lines of one level for the duration of a test. */
export function captureConsole(level: 'log' | 'warn' | 'error' = 'warn') {
  const lines: string[] = [];
  const spy = vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
    lines.push(args.map(describe).join(' '));
  });
  return { lines, restore: () => spy.mockRestore() };
}

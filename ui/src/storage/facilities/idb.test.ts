import { describe, expect, it, vi } from 'vitest';
import {
  deleteDatabase,
  listDatabaseNames,
  openDatabase,
  requestToPromise,
  transactionDone,
  walkCursor,
} from './idb';

let n = 0;
const freshName = (): string => `lum-test-${++n}`;

async function openWithStore(name: string, version = 1): Promise<IDBDatabase> {
  return openDatabase(name, version, {
    upgrade(db) {
      if (!db.objectStoreNames.contains('items')) db.createObjectStore('items');
    },
  });
}

describe('object database helpers', () => {
  it('runs the upgrade hook with old and new versions', async () => {
    const name = freshName();
    const seen: [number, number | null][] = [];
    const upgrade = (db: IDBDatabase, oldV: number, newV: number | null): void => {
      seen.push([oldV, newV]);
      if (oldV < 1) db.createObjectStore('items');
    };
    (await openDatabase(name, 1, { upgrade })).close();
    const db = await openDatabase(name, 2, { upgrade });
    expect(seen).toEqual([
      [0, 1],
      [1, 2],
    ]);
    expect([...db.objectStoreNames]).toEqual(['items']);
    db.close();
  });

  it('rejects the open when the upgrade hook throws', async () => {
    const err = new Error('bad upgrade');
    await expect(
      openDatabase(freshName(), 1, {
        upgrade() {
          throw err;
        },
      }),
    ).rejects.toBe(err);
  });

  it('puts, reads and deletes through a cursor', async () => {
    const db = await openWithStore(freshName());
    const tx = db.transaction('items', 'readwrite');
    const store = tx.objectStore('items');
    for (const k of ['a', 'b', 'c']) store.put(`v-${k}`, k);
    await transactionDone(tx);

    const tx2 = db.transaction('items', 'readwrite');
    await walkCursor(tx2.objectStore('items'), (c) => {
      if (c.key === 'b') c.delete();
    });
    await transactionDone(tx2);

    const keys = await requestToPromise(db.transaction('items').objectStore('items').getAllKeys());
    expect(keys).toEqual(['a', 'c']);
    db.close();
  });

  it('rejects transactionDone when the transaction is aborted', async () => {
    const db = await openWithStore(freshName());
    const tx = db.transaction('items', 'readwrite');
    tx.objectStore('items').put('v', 'k');
    const done = transactionDone(tx);
    tx.abort();
    await expect(done).rejects.toBeDefined();
    db.close();
  });

  it('reports a blocked deletion and finishes once the other connection closes', async () => {
    const name = freshName();
    const other = await openWithStore(name);
    other.onversionchange = null; // behave like a window that does not let go
    const blocked = vi.fn(() => other.close());
    await deleteDatabase(name, { blocked });
    expect(blocked).toHaveBeenCalled();
    expect(await listDatabaseNames()).not.toContain(name);
  });

  it.each([
    ['no listing operation', {}],
    ['no object database at all', undefined],
  ])('answers null for database names with %s', async (_label, stand) => {
    vi.stubGlobal('indexedDB', stand);
    expect(await listDatabaseNames()).toBeNull();
    vi.unstubAllGlobals();
  });
});

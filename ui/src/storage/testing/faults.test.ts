import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { isQuotaError } from '../storageError';
import { eachFault, injectFault, type Fault } from './faults';
import { captureStorage, mixedUniverses } from './snapshot';

function req<T>(r: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

async function openDb(): Promise<IDBDatabase> {
  const open = indexedDB.open('t', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('s');
  return req(open);
}

/** One read-write transaction putting `entries`; settles with how it ended. */
function writeAll(db: IDBDatabase, entries: Record<string, string>): Promise<{ ended: string; error: string | null; successes: number }> {
  return new Promise((resolve) => {
    const tx = db.transaction('s', 'readwrite');
    let successes = 0;
    for (const [k, v] of Object.entries(entries)) tx.objectStore('s').put(v, k).onsuccess = () => successes++;
    tx.oncomplete = () => resolve({ ended: 'complete', error: null, successes });
    tx.onabort = () => resolve({ ended: 'abort', error: tx.error?.name ?? null, successes });
  });
}

async function stored(db: IDBDatabase): Promise<string[]> {
  return (await req(db.transaction('s').objectStore('s').getAllKeys())).map(String);
}

let db: IDBDatabase;
let faults: Fault[] = [];
beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  db = await openDb();
});
afterEach(() => {
  for (const f of faults.splice(0)) f.remove();
  db.close();
  vi.restoreAllMocks();
});

function arm(...args: Parameters<typeof injectFault>): Fault {
  const f = injectFault(...args);
  faults.push(f);
  f.arm();
  return f;
}

describe('injected faults', () => {
  it('a key-value set fails with a quota error the app recognises, only at the chosen write', () => {
    const f = arm('kv-quota', 2);
    localStorage.setItem('a', '1');
    let thrown: unknown;
    try {
      localStorage.setItem('b', '2');
    } catch (err) {
      thrown = err;
    }
    localStorage.setItem('c', '3');
    sessionStorage.setItem('session', 'x');
    expect(thrown).toBeInstanceOf(DOMException);
    expect(isQuotaError(thrown)).toBe(true);
    expect((thrown as DOMException).code).toBe(22);
    expect(Object.keys(localStorage).sort()).toEqual(['a', 'c']);
    expect(f.fired).toBe(true);
  });

  it('a sticky key-value fault keeps the store full from that write on', () => {
    arm('kv-quota', 2, { sticky: true });
    localStorage.setItem('a', '1');
    expect(() => localStorage.setItem('b', '2')).toThrow();
    expect(() => localStorage.setItem('c', '3')).toThrow();
  });

  it.each([
    // The failed put aborts its transaction, and the abort undoes the put before it.
    ['idb-put', 2, { ended: 'abort', error: 'QuotaExceededError', successes: 1 }],
    // Every put succeeds, then the commit is refused and everything is undone.
    ['idb-commit', 1, { ended: 'abort', error: 'QuotaExceededError', successes: 3 }],
  ] as const)('%s at write %i aborts the whole transaction and stores nothing', async (kind, at, outcome) => {
    arm(kind, at);
    expect(await writeAll(db, { x: '1', y: '2', z: '3' })).toEqual(outcome);
    expect(await stored(db)).toEqual([]);
  });

  it('a commit fault counts transactions: the second one fails, the first and third commit', async () => {
    arm('idb-commit', 2);
    expect((await writeAll(db, { a: '1' })).ended).toBe('complete');
    expect((await writeAll(db, { b: '1' })).ended).toBe('abort');
    expect((await writeAll(db, { c: '1' })).ended).toBe('complete');
    expect(await stored(db)).toEqual(['a', 'c']);
  });

  it('writes before arm() are never counted', async () => {
    const f = injectFault('idb-put', 1);
    faults.push(f);
    expect((await writeAll(db, { a: '1' })).ended).toBe('complete');
    f.arm();
    expect((await writeAll(db, { b: '1' })).ended).toBe('abort');
    expect(await stored(db)).toEqual(['a']);
  });
});

describe('eachFault', () => {
  it('runs once per write and once more without a fault, then reports the count', async () => {
    const outcomes: string[] = [];
    const count = await eachFault('kv-quota', async (fault) => {
      localStorage.clear();
      fault.arm();
      try {
        for (const k of ['a', 'b', 'c']) localStorage.setItem(k, k);
        outcomes.push('clean');
      } catch {
        outcomes.push(`failed at ${fault.at}: ${Object.keys(localStorage).sort().join('')}`);
      }
    });
    expect(count).toBe(3);
    expect(outcomes).toEqual(['failed at 1: ', 'failed at 2: a', 'failed at 3: ab', 'clean']);
  });

  it('names the failing position when an assertion inside the scenario fails', async () => {
    const run = eachFault('kv-quota', async (fault) => {
      fault.arm();
      try {
        localStorage.setItem('a', '1');
      } catch {
        /* the fault */
      }
      expect(fault.fired).toBe(false);
    });
    await expect(run).rejects.toThrow(/^\[kv-quota at write 1\]/);
  });

  it('gives up on a scenario that never completes', async () => {
    const run = eachFault(
      'kv-quota',
      async (fault) => {
        fault.arm();
        for (let i = 0; i < 100; i++) {
          try {
            localStorage.setItem(`k${i}`, 'v');
          } catch {
            /* keep going */
          }
        }
      },
      { max: 5 },
    );
    await expect(run).rejects.toThrow('still failing writes after 5 runs');
  });
});

describe('storage snapshots', () => {
  async function putUniverse(record: { id: string; name: string }) {
    const open = indexedDB.open('lum-universes', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('universes', { keyPath: 'id' });
    const u = await req(open);
    const tx = u.transaction('universes', 'readwrite');
    tx.objectStore('universes').put(record);
    await new Promise((r) => (tx.oncomplete = r));
    u.close();
  }

  it('tells a record that is wholly old or wholly new from one that is neither', async () => {
    await putUniverse({ id: 'A', name: 'old' });
    const before = await captureStorage();
    await putUniverse({ id: 'A', name: 'new' });
    await putUniverse({ id: 'B', name: 'added' });
    const after = await captureStorage();
    expect(mixedUniverses(before, before, after)).toEqual([]);
    expect(mixedUniverses(after, before, after)).toEqual([]);
    await putUniverse({ id: 'A', name: 'half' });
    expect(mixedUniverses(await captureStorage(), before, after)).toEqual(['A']);
  });

  it('captures the key-value store and the caches it is given, as copies', async () => {
    localStorage.setItem('lum-app-state', '{}');
    const cache = { c1: { headline: 'h' } };
    const s = await captureStorage({ cardText: () => cache });
    cache.c1.headline = 'changed';
    expect(s.kv).toEqual({ 'lum-app-state': '{}' });
    expect(s.caches).toEqual({ cardText: { c1: { headline: 'h' } } });
    expect(s.databases.t).toEqual({ s: {} });
  });
});

describe('a key-value store with a capacity', () => {
  it('refuses a set that would overfill it, accepts one that shrinks a value, and frees space on removal', async () => {
    const { limitKvSpace, kvUsedChars } = await import('./faults');
    localStorage.setItem('k', '12345');
    const undo = limitKvSpace(8);
    try {
      expect(() => localStorage.setItem('x', '123')).toThrow(expect.objectContaining({ name: 'QuotaExceededError' }));
      expect(localStorage.getItem('x')).toBeNull();
      localStorage.setItem('k', '1');
      localStorage.setItem('x', '12345');
      localStorage.removeItem('k');
      localStorage.setItem('y', '1');
      expect(kvUsedChars()).toBe(8);
    } finally {
      undo();
    }
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deleteDatabase } from '../storage/facilities/idb';
import { DB_PRESENTER } from '../storage/keys';
import { eachFault, type FaultKind } from '../storage/testing/faults';
import { presentGlobe, presenterAddress, type PresentDeps } from './launch';
import { makePayload, type PresenterPayload } from './payload';
import { PAYLOAD_MAX_AGE_MS, PAYLOAD_STORE, payloadKey, readPayload, staleKeys, storePayload } from './store';

const DAY = PAYLOAD_MAX_AGE_MS;
const NOW = 1_800_000_000_000;
const payload = (name: string): PresenterPayload =>
  makePayload(name, '', 'white', [{ title: name, textHtml: '', textPlain: '', svg: '' }]);

async function everything(): Promise<Record<string, unknown>> {
  const db = await new Promise<IDBDatabase>((ok, fail) => {
    const req = indexedDB.open(DB_PRESENTER);
    req.onsuccess = () => ok(req.result);
    req.onerror = () => fail(req.error);
  });
  try {
    if (!db.objectStoreNames.contains(PAYLOAD_STORE)) return {};
    const tx = db.transaction(PAYLOAD_STORE);
    const store = tx.objectStore(PAYLOAD_STORE);
    const [keys, values] = await Promise.all(
      [store.getAllKeys(), store.getAll()].map((r) => new Promise<unknown[]>((ok) => (r.onsuccess = () => ok(r.result as unknown[])))),
    );
    return Object.fromEntries((keys ?? []).map((k, i) => [String(k), values?.[i]]));
  } finally {
    db.close();
  }
}

beforeEach(async () => {
  await deleteDatabase(DB_PRESENTER);
});
afterEach(() => vi.restoreAllMocks());

describe('payload keys', () => {
  it.each<[string, IDBValidKey[], string[]]>([
    ['older than a day', [payloadKey(NOW - DAY - 1), payloadKey(NOW - DAY)], [payloadKey(NOW - DAY - 1)]],
    ['not ours or not a number', ['x-1', 'p-', 'p-abc', 'p-Infinity', 7], []],
    ['from the future', [payloadKey(NOW + 5000)], []],
  ])('stale keys: %s', (_name, keys, stale) => {
    expect(staleKeys(keys, NOW)).toEqual(stale);
  });
});

describe('storing a payload', () => {
  it('puts the payload and sweeps only day-old ones, which a later read confirms', async () => {
    await storePayload(payloadKey(NOW - DAY - 10), payload('old'), NOW - DAY - 10);
    await storePayload(payloadKey(NOW - 10), payload('recent'), NOW - 10);
    await storePayload(payloadKey(NOW), payload('new'), NOW);
    expect(Object.keys(await everything()).sort()).toEqual([payloadKey(NOW - 10), payloadKey(NOW)].sort());
    expect(await readPayload(payloadKey(NOW))).toEqual(payload('new'));
    expect(await readPayload('p-1')).toBeUndefined();
  });

  it.each<FaultKind>(['idb-put', 'idb-commit'])('storage failing at each %s: the earlier payloads are exactly intact and the launch fails by name', async (kind) => {
    const runs = await eachFault(kind, async (fault) => {
      await deleteDatabase(DB_PRESENTER);
      await storePayload(payloadKey(NOW - DAY - 10), payload('old'), NOW - DAY - 10);
      await storePayload(payloadKey(NOW - 10), payload('recent'), NOW - 10);
      const before = await everything();
      fault.arm();
      const result = await storePayload(payloadKey(NOW), payload('new'), NOW).then(
        () => null,
        (err: Error) => err,
      );
      fault.disarm();
      if (fault.fired) {
        expect(result?.message).toMatch(/^storePayload: /);
        expect(await everything()).toEqual(before);
      } else {
        expect(result).toBeNull();
      }
    });
    expect(runs).toBeGreaterThan(0);
  });
});

describe('presenting', () => {
  function deps(over: Partial<PresentDeps> = {}): PresentDeps & { opened: string[]; created: unknown[] } {
    const opened: string[] = [];
    const created: unknown[] = [];
    return {
      opened,
      created,
      now: () => NOW,
      store: storePayload,
      inHost: () => false,
      createWindow: async (o) => {
        created.push(o);
      },
      openBrowserWindow: (url) => opened.push(url),
      baseUrl: () => 'http://127.0.0.1:4173/?draft=1#x',
      cards: { title: (id) => `T ${id}`, textHtml: () => '<p>x</p>', svg: () => undefined },
      ...over,
    };
  }

  it('in a browser: stores the payload and opens the presenter beside the main document with its key', async () => {
    const d = deps();
    await presentGlobe('Plan', ['a', 'b'], ' Hello ', 'red', d);
    expect(d.opened).toEqual([`http://127.0.0.1:4173/presenter/index.html?pid=${payloadKey(NOW)}`]);
    expect(await readPayload(payloadKey(NOW))).toMatchObject({ v: 1, globeName: 'Plan', headline: 'Hello', headlineColor: 'red', slides: [{ title: 'T a' }, { title: 'T b' }] });
  });

  it('in the host: a window labelled for the presenter, with its size limits', async () => {
    const d = deps({ inHost: () => true });
    await presentGlobe('Plan', ['a'], '', 'white', d);
    expect(d.created).toEqual([
      expect.objectContaining({
        label: `presenter-${NOW}`,
        url: `presenter/index.html?pid=${payloadKey(NOW)}`,
        title: 'Cube Presenter — Quillfern',
        width: 1280,
        height: 860,
        minWidth: 900,
        minHeight: 640,
        resizable: true,
      }),
    ]);
    expect(d.opened).toEqual([]);
  });

  it('a host that refuses the window: logged under the presenter tag and opened as a browser window', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const d = deps({ inHost: () => true, createWindow: () => Promise.reject(new Error('no')) });
    await presentGlobe('Plan', ['a'], '', 'white', d);
    expect(warn).toHaveBeenCalledWith(expect.stringContaining('[presenter]'), expect.anything());
    expect(d.opened).toHaveLength(1);
  });

  it('a payload that cannot be stored opens no window', async () => {
    const d = deps({ store: () => Promise.reject(new Error('storePayload: full')) });
    await expect(presentGlobe('Plan', ['a'], '', 'white', d)).rejects.toThrow('storePayload: full');
    expect(d.opened).toEqual([]);
    expect(d.created).toEqual([]);
  });

  it.each([
    ['http://127.0.0.1:4173/', 'http://127.0.0.1:4173/presenter/index.html?pid=p-1'],
    ['lumora://localhost/index.html?draft=1', 'lumora://localhost/presenter/index.html?pid=p-1'],
  ])('the address beside %s is %s', (base, expected) => {
    expect(presenterAddress('p-1', base)).toBe(expected);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBlobStore, type BlobStore } from './blobStore';
import { captureConsole, failPutsTo, freshIndexedDb, readRaw } from './testing';
import { DB_BLOBS, EVENT_IDB_DELETE_BLOCKED, EVENT_STORAGE_ERROR } from '../keys';
import { clearStorageError, saveState } from '../storageError';

const open: BlobStore[] = [];
async function started(): Promise<BlobStore> {
  const store = createBlobStore();
  open.push(store);
  await store.init();
  return store;
}

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  freshIndexedDb();
  localStorage.clear();
  clearStorageError();
});
afterEach(() => {
  for (const s of open.splice(0)) s.close();
  vi.restoreAllMocks();
});

describe('restore with a keep set', () => {
  async function seeded(): Promise<BlobStore> {
    const store = await started();
    await store.restoreAllBlobs({
      cardSvgs: { X: '<svg>db-x</svg>', Y: '<svg>db-y</svg>' },
      cardScenes: { X: '{"x":"db"}', Y: '{"y":"db"}' },
      iconPhotos: { X: 'data:db-x', I: 'data:db-i' },
    });
    return store;
  }

  it.each([
    {
      name: 'bundle lacks X: the database copy of X survives',
      incoming: { cardSvgs: { Z: '<svg>z</svg>' }, cardScenes: {}, iconPhotos: { J: 'data:j' } },
      svgs: { X: '<svg>db-x</svg>', Z: '<svg>z</svg>' },
      scenes: { X: '{"x":"db"}' },
    },
    {
      name: 'bundle has X: the incoming value wins',
      incoming: { cardSvgs: { X: '<svg>new-x</svg>' }, cardScenes: { X: '{"x":"new"}' }, iconPhotos: { J: 'data:j' } },
      svgs: { X: '<svg>new-x</svg>' },
      scenes: { X: '{"x":"new"}' },
    },
  ])('$name; photos are replaced regardless', async ({ incoming, svgs, scenes }) => {
    const store = await seeded();
    await store.restoreAllBlobs(incoming, new Set(['X']));

    const expected = { cardSvgs: svgs, cardScenes: scenes, iconPhotos: { J: 'data:j' } };
    expect(store.snapshotAllBlobs()).toEqual(expected);
    expect(await readRaw(DB_BLOBS, 'cardSvgs')).toEqual(svgs);
    expect(await readRaw(DB_BLOBS, 'cardScenes')).toEqual(scenes);
    expect(await readRaw(DB_BLOBS, 'iconPhotos')).toEqual({ J: 'data:j' });
  });

  it('without a keep set replaces everything, missing members reading as empty', async () => {
    const store = await seeded();
    await store.restoreAllBlobs({ cardSvgs: { Z: '<svg>z</svg>' } }, new Set());
    expect(store.snapshotAllBlobs()).toEqual({ cardSvgs: { Z: '<svg>z</svg>' }, cardScenes: {}, iconPhotos: {} });
    expect(await readRaw(DB_BLOBS, 'cardScenes')).toEqual({});
  });

  it('a failed restore leaves database and cache as they were', async () => {
    const store = await seeded();
    const before = store.snapshotAllBlobs();
    const undo = failPutsTo('cardScenes');
    await expect(store.restoreAllBlobs({ cardSvgs: { Z: 'z' }, cardScenes: { Z: 'z' } }, new Set(['X']))).rejects.toThrow(
      'disk full',
    );
    undo();
    expect(store.snapshotAllBlobs()).toEqual(before);
    expect(await readRaw(DB_BLOBS, 'cardSvgs')).toEqual(before.cardSvgs);
  });
});

describe('legacy migration', () => {
  it('copies what the database lacks, keeps what it has, and removes every legacy key', async () => {
    const first = await started();
    await first.setCardSvg('a', '<svg>in-db</svg>');
    first.close();
    localStorage.setItem('lum-card-a-svg', '<svg>legacy-a</svg>');
    localStorage.setItem('lum-card-b-c-svg', '<svg>legacy-bc</svg>');
    localStorage.setItem('lum-icon-photo-i1', 'data:legacy');
    localStorage.setItem('lum-card-empty-svg', '');
    const log = captureConsole('log');

    const store = await started();
    log.restore();

    expect(store.snapshotAllBlobs()).toEqual({
      cardSvgs: { a: '<svg>in-db</svg>', 'b-c': '<svg>legacy-bc</svg>' },
      cardScenes: {},
      iconPhotos: { i1: 'data:legacy' },
    });
    expect(await readRaw(DB_BLOBS, 'cardSvgs')).toEqual({ a: '<svg>in-db</svg>', 'b-c': '<svg>legacy-bc</svg>' });
    expect(Object.keys(localStorage)).toEqual([]);
    expect(log.lines).toContain('[blobStore] migrated 4 legacy localStorage entries to IndexedDB');
  });

  it('a failed migration leaves every legacy key for the next start', async () => {
    localStorage.setItem('lum-card-a-svg', '<svg>a</svg>');
    localStorage.setItem('lum-icon-photo-i1', 'data:i');
    const warn = captureConsole('warn');
    const undo = failPutsTo('cardSvgs');
    await started();
    undo();
    warn.restore();
    expect(warn.lines.some((l) => l.startsWith('[blobStore] migration scan failed:'))).toBe(true);
    expect(localStorage.getItem('lum-card-a-svg')).toBe('<svg>a</svg>');
    expect(localStorage.getItem('lum-icon-photo-i1')).toBe('data:i');

    const next = await started();
    expect(next.getCardSvg('a')).toBe('<svg>a</svg>');
    expect(localStorage.length).toBe(0);
  });
});

describe('start-up', () => {
  it('recreates a database that lacks stores and then works normally', async () => {
    await new Promise<void>((resolve, reject) => {
      const req = indexedDB.open(DB_BLOBS, 3);
      req.onupgradeneeded = () => req.result.createObjectStore('cardSvgs');
      req.onsuccess = () => {
        req.result.close();
        resolve();
      };
      req.onerror = () => reject(req.error);
    });
    const warn = captureConsole('warn');
    const store = await started();
    warn.restore();
    expect(warn.lines).toContain(
      '[blobStore] DB is missing stores after open: cardScenes, iconPhotos. Deleting and recreating.',
    );
    await store.setCardScene('c', '{}');
    expect(await readRaw(DB_BLOBS, 'cardScenes')).toEqual({ c: '{}' });
    await expect(store.ready).resolves.toBeUndefined();
  });
});

describe('writes', () => {
  it('a failed write keeps the new value, logs it and reports a blob storage error', async () => {
    const store = await started();
    const events: unknown[] = [];
    const listener = (e: Event) => events.push((e as CustomEvent).detail);
    window.addEventListener(EVENT_STORAGE_ERROR, listener);
    const warn = captureConsole('warn');
    const undo = failPutsTo('cardSvgs');
    await expect(store.setCardSvg('c1', '<svg/>')).resolves.toBeUndefined();
    undo();
    warn.restore();
    window.removeEventListener(EVENT_STORAGE_ERROR, listener);

    expect(store.getCardSvg('c1')).toBe('<svg/>');
    expect(warn.lines[0]).toBe('[blobStore] failed to persist cardSvg c1: disk full');
    expect(events).toEqual([{ source: 'blob', quotaLike: true }]);
    expect(saveState()).toBe('error');
  });

  it('refreshes a card another window wrote, replacing only what the database holds', async () => {
    const mine = await started();
    mine.setIconPhotoBlob('i', 'data:i');
    await mine.setCardSvg('c', '<svg>old</svg>');
    await mine.setCardScene('c', '{"old":1}');
    const other = await started();
    await other.setCardSvg('c', '<svg>new</svg>');
    await other.deleteCardScene('c');

    expect(await mine.refreshCardBlobs('c')).toBe(true);
    expect(mine.getCardSvg('c')).toBe('<svg>new</svg>');
    expect(mine.getCardScene('c')).toBe('{"old":1}');
    expect(await mine.refreshCardBlobs('nobody')).toBe(false);
  });
});

describe('orphaned records', () => {
  it('counts database deletions plus entries only the cache held', async () => {
    const mine = await started();
    await mine.restoreAllBlobs({
      cardSvgs: { keep: 's', gone: 's', cacheOnly: 's' },
      cardScenes: { gone: 'x' },
      iconPhotos: { icon: 'p', oldIcon: 'p' },
    });
    const other = await started();
    await other.deleteCardSvg('cacheOnly');

    const counts = await mine.deleteOrphanedBlobs(new Set(['keep']), new Set(['icon']));
    expect(counts).toEqual({ svgsRemoved: 2, scenesRemoved: 1, photosRemoved: 1 });
    expect(mine.snapshotAllBlobs()).toEqual({ cardSvgs: { keep: 's' }, cardScenes: {}, iconPhotos: { icon: 'p' } });
    expect(await readRaw(DB_BLOBS, 'cardSvgs')).toEqual({ keep: 's' });
  });
});

describe('compaction', () => {
  it('announces a blocked deletion, waits, and rebuilds from the cache', async () => {
    const store = await started();
    await store.setCardSvg('c', '<svg/>');
    store.setIconPhotoBlob('i', 'data:i');
    // A connection that, unlike ours, does not step aside.
    const holder = await new Promise<IDBDatabase>((resolve) => {
      const req = indexedDB.open(DB_BLOBS);
      req.onsuccess = () => resolve(req.result);
    });
    const blocked: unknown[] = [];
    const onBlocked = (e: Event) => {
      blocked.push((e as CustomEvent).detail);
      holder.close();
    };
    window.addEventListener(EVENT_IDB_DELETE_BLOCKED, onBlocked);
    await store.compactBlobStore();
    window.removeEventListener(EVENT_IDB_DELETE_BLOCKED, onBlocked);

    expect(blocked).toEqual([DB_BLOBS]);
    expect(await readRaw(DB_BLOBS, 'cardSvgs')).toEqual({ c: '<svg/>' });
    expect(await readRaw(DB_BLOBS, 'iconPhotos')).toEqual({ i: 'data:i' });
  });
});

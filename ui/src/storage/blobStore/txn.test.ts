import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBlobStore, type BlobStore } from './blobStore';
import { createCardTextStore } from '../cardTextStore';
import { freshIndexedDb } from './testing';

const closers: Array<() => void> = [];
beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  freshIndexedDb();
  localStorage.clear();
});
afterEach(() => {
  for (const c of closers.splice(0)) c();
  vi.restoreAllMocks();
});

async function blobs(): Promise<BlobStore> {
  const s = createBlobStore();
  closers.push(() => s.close());
  await s.init();
  return s;
}

// Keys whose string order differs from insertion order, and values that must
// stay with their own key after a reload reads keys and values apart.
const ids = ['b', 'a', 'A', 'a-10', 'a-2', 'é', '__proto__', 'z'.repeat(200)];

describe('loading every entry', () => {
  it('gives each blob back under its own key after a reload', async () => {
    const first = await blobs();
    await first.restoreAllBlobs({
      cardSvgs: Object.fromEntries(ids.map((id) => [id, `<svg>${id}</svg>`])),
      cardScenes: Object.fromEntries(ids.map((id) => [id, `{"scene":${JSON.stringify(id)}}`])),
      iconPhotos: {},
    });
    first.close();
    const second = await blobs();
    for (const id of ids) {
      expect(second.getCardSvg(id)).toBe(`<svg>${id}</svg>`);
      expect(second.getCardScene(id)).toBe(`{"scene":${JSON.stringify(id)}}`);
    }
  });

  it('gives each card record back under its own key after a reload', async () => {
    const first = createCardTextStore();
    closers.push(() => first.close());
    await first.init();
    for (const id of ids) first.merge(id, { headline: `h-${id}` });
    await first.flush();
    first.close();
    const second = createCardTextStore();
    closers.push(() => second.close());
    await second.init();
    for (const id of ids) expect(second.get(id)?.headline).toBe(`h-${id}`);
    expect(Object.keys(second.snapshot()).sort()).toEqual([...ids].sort());
  });

  it('a failing read loads nothing rather than a partial or shifted set', async () => {
    const first = await blobs();
    await first.restoreAllBlobs({ cardSvgs: { a: '<svg>a</svg>', b: '<svg>b</svg>' }, cardScenes: {}, iconPhotos: {} });
    first.close();
    const getAll = IDBObjectStore.prototype.getAll;
    vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(function (this: IDBObjectStore, ...args) {
      if (this.name === 'cardScenes') throw new DOMException('The read failed.', 'UnknownError');
      return getAll.apply(this, args);
    });
    const second = await blobs();
    expect(second.getCardSvg('a')).toBeUndefined();
    expect(second.getCardSvg('b')).toBeUndefined();
  });
});

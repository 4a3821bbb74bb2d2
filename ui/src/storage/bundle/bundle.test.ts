import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBlobStore, type BlobStore } from '../blobStore';
import { createCardTextStore, type CardTextStore } from '../cardTextStore';
import { captureConsole, failPutsTo, freshIndexedDb, readRaw } from '../blobStore/testing';
import { cancelAppStateWrite, scheduleAppStateWrite } from '../appStateWrite';
import { DB_BLOBS, DB_CARDTEXT } from '../keys';
import type { CardMeta } from '../../cards/meta/types';
import { packCurrentBundle } from './pack';
import { getPackedForId } from './packedFor';
import { assertValidBundle } from './validate';
import { unpackBundle } from './unpack';
import type { LiveStores } from './liveStores';
import type { UniverseBundle } from './types';

let blobs: BlobStore;
let cardText: CardTextStore;
let stores: LiveStores;

beforeEach(async () => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  freshIndexedDb();
  localStorage.clear();
  cancelAppStateWrite();
  blobs = createBlobStore();
  cardText = createCardTextStore();
  await blobs.init();
  await cardText.init();
  stores = { blobs, cardText };
});
afterEach(() => {
  blobs.close();
  cardText.close();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function kvSnapshot(): Record<string, string> {
  return Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k) as string]));
}

const appState = (over: object = {}) =>
  JSON.stringify({
    globes: [{ id: 'g1', title: 'G', x: 0.5, y: 0.5, ringColor: '#fff', cardIds: ['onGlobe', ''] }],
    icons: [{ id: 'i1', source: { kind: 'photo', dataUrl: '' }, frameColor: 'none', x: 0, y: 0 }],
    signs: [],
    spacePorts: [],
    templates: [],
    cubes: [{ id: 'cube1', title: 'C', x: 0, y: 0, cardIds: ['onCube'], moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null }],
    orphanCardIds: ['inTray'],
    focusedGlobeId: null,
    openedCardId: null,
    ...over,
  });

/** A live universe with three placed cards, one stray card and two icons' photos. */
async function seedLive(): Promise<void> {
  localStorage.setItem('lum-app-state', appState());
  localStorage.setItem('lum-view-mode', 'paper');
  localStorage.setItem('lum-storage-compact-ts', '1700000000000');
  localStorage.setItem('lum-diagnostics-log', '[]');
  localStorage.setItem('lum-mm-inbox', '{"type":"x"}');
  localStorage.setItem('lum-active-universe-id', 'u-a');
  localStorage.setItem('lum-still-mode', '1');
  localStorage.setItem('lum-card-legacy-meta', '{"headline":"legacy"}');
  localStorage.setItem('kvo-mm-viewmode', 'space');
  localStorage.setItem('other-app', 'x');
  for (const id of ['onGlobe', 'onCube', 'inTray', 'stray']) {
    cardText.merge(id, { headline: id });
    await blobs.setCardSvg(id, `<svg>${id}</svg>`);
    await blobs.setCardScene(id, `{"id":"${id}"}`);
  }
  await cardText.flush();
  blobs.setIconPhotoBlob('i1', 'data:i1');
  blobs.setIconPhotoBlob('gone', 'data:gone');
}

const PER_UNIVERSE = {
  'lum-view-mode': 'paper',
  'lum-storage-compact-ts': '1700000000000',
  'lum-diagnostics-log': '[]',
  'lum-mm-inbox': '{"type":"x"}',
};

describe('packCurrentBundle', () => {
  it('takes the per-universe keys and only what the app state references', async () => {
    await seedLive();
    const bundle = packCurrentBundle(stores);
    expect(bundle.localStorage).toEqual({
      ...PER_UNIVERSE,
      'lum-app-state': appState(),
      'lum-card-onGlobe-meta': '{"headline":"onGlobe"}',
      'lum-card-onCube-meta': '{"headline":"onCube"}',
      'lum-card-inTray-meta': '{"headline":"inTray"}',
    });
    expect(bundle.blobs).toEqual({
      cardSvgs: { onGlobe: '<svg>onGlobe</svg>', onCube: '<svg>onCube</svg>', inTray: '<svg>inTray</svg>' },
      cardScenes: { onGlobe: '{"id":"onGlobe"}', onCube: '{"id":"onCube"}', inTray: '{"id":"inTray"}' },
      iconPhotos: { i1: 'data:i1' },
    });
    expect(getPackedForId(bundle)).toBe('u-a');
  });

  it('without an app state packs every per-universe key and nothing else', async () => {
    await seedLive();
    localStorage.removeItem('lum-app-state');
    localStorage.removeItem('lum-active-universe-id');
    const bundle = packCurrentBundle(stores);
    expect(bundle).toEqual({ localStorage: PER_UNIVERSE, blobs: { cardSvgs: {}, cardScenes: {}, iconPhotos: {} } });
    expect(getPackedForId(bundle)).toBeNull();
    expect(getPackedForId({ ...bundle })).toBeUndefined();
  });

  it.each([
    ['does not parse', '{globes:'],
    ['has a collection that is not a list', JSON.stringify({ globes: 3 })],
  ])('bundles everything when the app state %s', async (_what, text) => {
    await seedLive();
    localStorage.setItem('lum-app-state', text);
    const warn = captureConsole('warn');
    const bundle = packCurrentBundle(stores);
    warn.restore();
    expect(warn.lines[0]).toMatch(/^\[universes\] reference scan failed; bundling all blobs:/);
    expect(bundle.localStorage['lum-card-stray-meta']).toBe('{"headline":"stray"}');
    expect(bundle.blobs).toEqual(blobs.snapshotAllBlobs());
  });

  it('writes the pending app state first and stays a snapshot', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await seedLive();
    scheduleAppStateWrite(() => appState({ orphanCardIds: ['inTray', 'stray'] }));
    const bundle = packCurrentBundle(stores);
    expect(JSON.parse(bundle.localStorage['lum-app-state']).orphanCardIds).toEqual(['inTray', 'stray']);
    expect(bundle.blobs.cardSvgs?.stray).toBe('<svg>stray</svg>');

    await blobs.setCardSvg('stray', '<svg>edited</svg>');
    cardText.merge('stray', { headline: 'edited' });
    expect(bundle.blobs.cardSvgs?.stray).toBe('<svg>stray</svg>');
    expect(bundle.localStorage['lum-card-stray-meta']).toBe('{"headline":"stray"}');
  });
});

describe('packing when the key-value store is full', () => {
  it('carries the newest app state that the store refused, not the stale stored one', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await seedLive();
    const warn = captureConsole('warn');
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    scheduleAppStateWrite(() => appState({ orphanCardIds: ['inTray', 'stray'] }));
    const bundle = packCurrentBundle(stores);
    setItem.mockRestore();
    warn.restore();
    expect(JSON.parse(localStorage.getItem('lum-app-state') ?? '{}').orphanCardIds).not.toContain('stray');
    expect(JSON.parse(bundle.localStorage['lum-app-state']).orphanCardIds).toEqual(['inTray', 'stray']);
    cancelAppStateWrite();
  });
});

describe('assertValidBundle', () => {
  const ok = { localStorage: { 'lum-app-state': '{}' }, blobs: {} };
  it.each<[unknown, string]>([
    [null, 'bundle is not an object'],
    [[], 'bundle is not an object'],
    [{ blobs: {} }, 'bundle.localStorage is missing or malformed'],
    [{ localStorage: [], blobs: {} }, 'bundle.localStorage is missing or malformed'],
    [{ localStorage: { 'lum-view-mode': 'space', 'lum-storage-compact-ts': 17 }, blobs: {} }, 'bundle.localStorage["lum-storage-compact-ts"] is not a string'],
    [{ localStorage: {}, blobs: [] }, 'bundle.blobs is missing or malformed'],
    [{ localStorage: {} }, 'bundle.blobs is missing or malformed'],
    [{ localStorage: {}, blobs: { cardSvgs: [] } }, 'bundle.blobs.cardSvgs is malformed'],
    [{ localStorage: {}, blobs: { cardSvgs: {}, iconPhotos: 'x' } }, 'bundle.blobs.iconPhotos is malformed'],
    [{ localStorage: {}, blobs: { cardScenes: null } }, 'bundle.blobs.cardScenes is malformed'],
    [{ localStorage: { 'lum-app-state': '{oops' }, blobs: {} }, 'bundle has corrupt lum-app-state — refusing to load it ('],
  ])('%j → %s', (bundle, message) => {
    expect(() => assertValidBundle(bundle, 'import')).toThrow(`import: ${message}`);
  });

  it('accepts a sound bundle whatever its blob values', () => {
    expect(() => assertValidBundle(ok, 'saveUniverseBundle')).not.toThrow();
    expect(() => assertValidBundle({ ...ok, blobs: { cardSvgs: { a: 5 } } }, 'unpackBundle')).not.toThrow();
  });
});

describe('unpackBundle', () => {
  const target = (): UniverseBundle => ({
    localStorage: {
      'lum-app-state': appState({ orphanCardIds: ['t1'] }),
      'lum-view-mode': 'space',
      'lum-card-t1-meta': '{"headline":"target"}',
      'lum-card-broken-meta': '{not json',
    },
    blobs: { cardSvgs: { t1: '<svg>t1</svg>' }, iconPhotos: { i9: 'data:i9' } },
  });

  it('replaces every per-universe key, both stores, and keeps queued drafts', async () => {
    await seedLive();
    localStorage.setItem('lum-pending-orphans', JSON.stringify([{ universeId: 'u-other', cardId: 'stray' }]));
    await unpackBundle(target(), stores);

    expect(kvSnapshot()).toEqual({
      'lum-app-state': appState({ orphanCardIds: ['t1'] }),
      'lum-view-mode': 'space',
      'lum-active-universe-id': 'u-a',
      'lum-still-mode': '1',
      'lum-pending-orphans': JSON.stringify([{ universeId: 'u-other', cardId: 'stray' }]),
      'kvo-mm-viewmode': 'space',
      'other-app': 'x',
    });
    expect(cardText.snapshot()).toEqual({ t1: { headline: 'target' }, stray: { headline: 'stray' } });
    expect(blobs.snapshotAllBlobs()).toEqual({
      cardSvgs: { t1: '<svg>t1</svg>', stray: '<svg>stray</svg>' },
      cardScenes: { stray: '{"id":"stray"}' },
      iconPhotos: { i9: 'data:i9' },
    });
    expect(await readRaw(DB_CARDTEXT, 'cardText')).toEqual(cardText.snapshot());
  });

  it('drops the pending app-state write instead of letting it land in the new universe', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    scheduleAppStateWrite(() => '{"globes":[],"from":"old"}');
    await unpackBundle(target(), stores);
    await vi.advanceTimersByTimeAsync(1000);
    expect(localStorage.getItem('lum-app-state')).toBe(target().localStorage['lum-app-state']);
  });

  it('an invalid bundle changes nothing', async () => {
    await seedLive();
    const before = kvSnapshot();
    await expect(unpackBundle({ localStorage: { a: 1 }, blobs: {} }, stores)).rejects.toThrow(
      'unpackBundle: bundle.localStorage["a"] is not a string',
    );
    expect(kvSnapshot()).toEqual(before);
  });

  it('stops before any change when the key-value store cannot be read', async () => {
    await seedLive();
    const before = { kv: kvSnapshot(), blobs: blobs.snapshotAllBlobs(), text: cardText.snapshot() };
    vi.stubGlobal('localStorage', undefined);
    await expect(unpackBundle(target(), stores)).rejects.toThrow(
      'unpackBundle: cannot read localStorage, aborting before any change (localStorage is unavailable)',
    );
    vi.unstubAllGlobals();
    expect({ kv: kvSnapshot(), blobs: blobs.snapshotAllBlobs(), text: cardText.snapshot() }).toEqual(before);
  });

  it('a failed key write puts back exactly the former keys', async () => {
    await seedLive();
    const before = kvSnapshot();
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      if (key === 'lum-view-mode' && value === 'space') throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    await expect(unpackBundle(target(), stores)).rejects.toThrow(
      'unpackBundle: localStorage write failed — reverted to previous state (full)',
    );
    expect(kvSnapshot()).toEqual(before);
  });

  it.each([
    ['the blob store', 'cardScenes'],
    ['the card text store', 'cardText'],
  ])('a failure restoring %s leaves everything as it was', async (_which, failingStore) => {
    await seedLive();
    cardText.merge('onGlobe', { headline: 'unsaved edit' });
    const before = { kv: kvSnapshot(), blobs: blobs.snapshotAllBlobs(), text: cardText.snapshot() };
    const storedBefore = {
      svgs: await readRaw(DB_BLOBS, 'cardSvgs'),
      scenes: await readRaw(DB_BLOBS, 'cardScenes'),
      photos: await readRaw(DB_BLOBS, 'iconPhotos'),
      text: await readRaw(DB_CARDTEXT, 'cardText'),
    };
    const withScene = { ...target(), blobs: { ...target().blobs, cardScenes: { t1: '{}' } } };

    const undo = failPutsTo(failingStore);
    await expect(unpackBundle(withScene, stores)).rejects.toThrow(
      'unpackBundle: blob/card-text restore failed — reverted to previous state (disk full)',
    );
    undo();

    expect({ kv: kvSnapshot(), blobs: blobs.snapshotAllBlobs(), text: cardText.snapshot() }).toEqual(before);
    expect({
      svgs: await readRaw(DB_BLOBS, 'cardSvgs'),
      scenes: await readRaw(DB_BLOBS, 'cardScenes'),
      photos: await readRaw(DB_BLOBS, 'iconPhotos'),
      text: await readRaw(DB_CARDTEXT, 'cardText'),
    }).toEqual(storedBefore);
    await cardText.flush();
    expect((await readRaw(DB_CARDTEXT, 'cardText')).onGlobe).toEqual<CardMeta>({ headline: 'unsaved edit' });
  });
});

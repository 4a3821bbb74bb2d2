// Hostile .verse files: a seeded generator of files with deep nesting, keys
// of the installation and of other programs, bad ids and names, prototype
// keys, huge values and members a bundle does not define. A rejected file
// changes nothing at all; an accepted one never touches what is not its own.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { isCardMetaKey, isPerUniverseKey, parseCardMetaKey } from '../keys';
import { universesOf, type StorageSnapshot } from '../testing/snapshot';
import { ALPHA, BETA, DRAFT, live, NOT_UNIVERSE_KEYS, notUniverseKeys, openScene, type Scene } from '../universes/openScene';
import type { VerseHost } from './host';
import { seededRandom } from '../../seededRandom';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

type Json = Record<string, unknown>;


/** Sets `key` as an own member, even `__proto__`. */
function put(record: Json, key: string, value: unknown): void {
  Object.defineProperty(record, key, { value, enumerable: true, writable: true, configurable: true });
}

/** JSON text nested `depth` deep, built as text (serialising it would exhaust the stack). */
function nestedText(depth: number): string {
  const open: string[] = [];
  const close: string[] = [];
  for (let i = 0; i < depth; i++) {
    open.push(i % 2 ? '[' : '{"d":');
    close.push(i % 2 ? ']' : '}');
  }
  return open.join('') + '"bottom"' + close.reverse().join('');
}

/** Stands for nesting `depth` deep until `serialise` writes the file. */
function nested(depth: number): unknown {
  return { __deep: depth };
}

function serialise(value: unknown): string {
  return JSON.stringify(value).replace(/\{"__deep":(\d+)\}/g, (_m, d: string) => nestedText(Number(d)));
}

function fileUniverse(id: string | undefined, name: unknown, cardIds: string[]): Json {
  const kv: Json = {
    'lum-app-state': JSON.stringify({ globes: [{ id: 'g1', title: 'G', x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds }], icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [], focusedGlobeId: null, openedCardId: null }),
    'lum-view-mode': 'space',
  };
  const cardSvgs: Json = {};
  const cardScenes: Json = {};
  for (const c of cardIds) {
    put(kv, `lum-card-${c}-meta`, JSON.stringify({ headline: `file ${c}` }));
    put(cardSvgs, c, `<svg>${c}</svg>`);
    put(cardScenes, c, `{"c":"${c}"}`);
  }
  const universe: Json = { version: 3, type: 'universe', createdAt: '2026-01-01T00:00:00.000Z', name, exportName: 'x', bundle: { localStorage: kv, blobs: { cardSvgs, cardScenes, iconPhotos: {} } } };
  if (id !== undefined) universe.id = id;
  return universe;
}

const GLOBAL_AND_FOREIGN = [
  'lum-icon-library-slot-1',
  'lum-icon-library-slot-2',
  'lum-pending-orphans',
  'lum-active-universe-id',
  'lum-universe-registry',
  'lum-terms-acceptance',
  'lum-still-mode',
  'kvo-3d-mindmap-v0',
  'other-app',
  '__proto__',
];
const BAD_IDS: unknown[] = ['', ' ', 'a'.repeat(65), 'a'.repeat(70_000), 'a/b', 'x\u0000y', 'é', 7, null, {}];
const BAD_NAMES: unknown[] = ['', '   ', 'n'.repeat(201), 'tab\there', 42, null];

interface Hostile {
  text: string;
  fileName: string;
  what: string[];
}

/** One hostile file: a sound universe with one to three hostile changes. */
function hostileFile(rand: () => number, n: number): Hostile {
  const pick = <T,>(xs: readonly T[]): T => xs[Math.floor(rand() * xs.length)];
  const hex = (): string => Array.from({ length: 16 }, () => '0123456789abcdef'[Math.floor(rand() * 16)]).join('');
  const cardIds = [`c${n}`, ...(rand() < 0.3 ? [pick(['__proto__', 'constructor', 'toString'])] : [])];
  let id: unknown = hex();
  let name: unknown = `Hostile ${n}`;
  let fileName = `Hostile ${n}.verse`;
  const what: string[] = [];
  const changes: Array<(u: Json) => void> = [
    (u) => {
      const depth = pick([40, 3_000, 30_000]);
      const where = pick(['universe', 'bundle', 'blobs', 'blob value', 'key value', 'card record']);
      what.push(`nested ${depth} in ${where}`);
      const bundle = u.bundle as Json;
      const blobs = bundle.blobs as Json;
      if (where === 'universe') put(u, 'extra', nested(depth));
      else if (where === 'bundle') put(bundle, 'extra', nested(depth));
      else if (where === 'blobs') put(blobs, 'extra', nested(depth));
      else if (where === 'blob value') put(blobs.cardSvgs as Json, 'deep', nested(depth));
      else if (where === 'key value') put(bundle.localStorage as Json, 'lum-deep', nested(depth));
      else put(bundle.localStorage as Json, 'lum-card-deep-meta', nestedText(depth));
    },
    (u) => {
      const key = pick(GLOBAL_AND_FOREIGN);
      what.push(`foreign key ${key}`);
      put((u.bundle as Json).localStorage as Json, key, key === 'lum-pending-orphans' ? '[]' : 'HOSTILE');
    },
    () => {
      id = pick(BAD_IDS);
      what.push(`id ${JSON.stringify(id)?.slice(0, 20)}`);
    },
    () => {
      name = pick(BAD_NAMES);
      what.push(`name ${JSON.stringify(name)?.slice(0, 20)}`);
    },
    (u) => {
      const where = pick(['universe', 'bundle', 'blobs', 'localStorage']);
      what.push(`__proto__ member in ${where}`);
      const bundle = u.bundle as Json;
      const target = where === 'universe' ? u : where === 'bundle' ? bundle : where === 'blobs' ? (bundle.blobs as Json) : (bundle.localStorage as Json);
      put(target, '__proto__', where === 'localStorage' ? 'x' : { polluted: true, localStorage: {}, cardSvgs: {} });
    },
    (u) => {
      const size = pick([300_000, 5_200_000]);
      what.push(`value of ${size} characters`);
      put((u.bundle as Json).localStorage as Json, pick(['lum-diagnostics-log', 'lum-view-mode']), 'v'.repeat(size));
    },
    (u) => {
      const key = pick(['', ' ', 'k'.repeat(201), '\u0001']);
      what.push(`blob id ${JSON.stringify(key).slice(0, 12)}`);
      put(((u.bundle as Json).blobs as Json).cardSvgs as Json, key, '<svg/>');
    },
    (u) => {
      what.push('members a bundle does not define');
      put(u.bundle as Json, 'history', [{ bundle: { localStorage: { 'lum-still-mode': '0' } } }]);
      put((u.bundle as Json).blobs as Json, 'thumbnails', { a: 'b' });
    },
    () => {
      id = pick([ALPHA, BETA]);
      name = pick(['Alpha', 'Beta', 'Renamed']);
      fileName = `${String(name)}.verse`;
      what.push(`id of a stored universe, named ${String(name)}`);
    },
  ];
  const base = fileUniverse(undefined, undefined, cardIds);
  const count = 1 + Math.floor(rand() * 3);
  for (let i = 0; i < count; i++) pick(changes)(base);
  if (id !== undefined) put(base, 'id', id);
  put(base, 'name', name);
  const legacy = rand() < 0.15;
  const text = serialise(legacy ? base.bundle : { schemaVersion: 1, universe: base });
  return { text, fileName, what: legacy ? [...what, 'bare bundle'] : what };
}

const quietHost: VerseHost = {
  isHost: () => true,
  saveDialog: async () => null,
  writeTextFile: async () => {},
  readFileBytes: async () => new Uint8Array(),
  takePendingVerse: async () => null,
  listenVerseOpen: async () => () => {},
};

function quiet(): void {
  for (const level of ['log', 'info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
}

/** Every value of a stored bundle is text under a defined member, and no key is foreign. */
function expectCleanBundle(bundle: unknown): void {
  const b = bundle as { localStorage: Json; blobs: Json };
  expect(Object.keys(b).sort()).toEqual(['blobs', 'localStorage']);
  for (const [k, v] of Object.entries(b.localStorage)) {
    expect(isPerUniverseKey(k)).toBe(true);
    expect(typeof v).toBe('string');
  }
  for (const [member, map] of Object.entries(b.blobs)) {
    expect(['cardSvgs', 'cardScenes', 'iconPhotos']).toContain(member);
    for (const v of Object.values(map as Json)) expect(typeof v).toBe('string');
  }
}

type Outcome = 'rejected' | 'opened' | 'kept current';

/** Reads `text` as a file and acts on it as the app does; checks what may have changed. */
async function openHostile(s: Scene, text: string, fileName: string): Promise<Outcome> {
  const parse = await import('./parse');
  const open = await import('./open');
  const before: StorageSnapshot = await s.snapshot();
  const result = await parse.parseUniversePayload(text, fileName);
  if (result.status === 'error' || result.status === 'too-new') {
    expect(await s.snapshot()).toEqual(before);
    return 'rejected';
  }
  await open.handleParseResult(result, quietHost);
  const now = await s.snapshot();
  expect(notUniverseKeys(now)).toEqual(notUniverseKeys(before));
  expect(universesOf(now)[ALPHA]).toEqual(universesOf(before)[ALPHA]);
  expect(universesOf(now)[BETA]).toEqual(universesOf(before)[BETA]);
  for (const record of Object.values(universesOf(now))) expectCleanBundle((record as Json).bundle);
  const listed = await s.w.registry.listUniverses();
  expect(listed.length).toBe(Object.keys(universesOf(now)).length);
  // The draft another window queued survives whatever opens.
  expect(s.w.cardTextStore.cardTextStore.get(DRAFT)).toEqual({ headline: 'drafted elsewhere' });
  expect(s.w.blobStore.getCardScene(DRAFT)).toBe('{"draft":true}');

  if (s.w.dialogs.reload.mock.calls.length === 0) {
    expect(s.w.dialogs.alert).toHaveBeenCalledTimes(1);
    expect(live(now)).toEqual(live(before));
    return 'kept current';
  }
  const activeId = localStorage.getItem('lum-active-universe-id') ?? '';
  const entered = listed.find((u) => u.id === activeId);
  expect(entered).toBeDefined();
  const kv = entered?.bundle.localStorage ?? {};
  const liveKv = live(now) as { kv: Record<string, string> };
  expect(liveKv.kv).toEqual(Object.fromEntries(Object.entries(kv).filter(([k]) => !isCardMetaKey(k))));
  for (const key of Object.keys(kv)) {
    const cardId = parseCardMetaKey(key);
    if (cardId !== null) expect(s.w.cardTextStore.cardTextStore.get(cardId)).toEqual(JSON.parse(kv[key]));
  }
  return 'opened';
}

describe('a seeded stream of hostile files', () => {
  it('never changes anything a file does not own, and a rejected file changes nothing', async () => {
    const rand = seededRandom(0x5eed13);
    const outcomes: Record<Outcome, number> = { rejected: 0, opened: 0, 'kept current': 0 };
    for (let n = 0; n < 36; n++) {
      const file = hostileFile(rand, n);
      const s = await openScene();
      quiet();
      try {
        outcomes[await openHostile(s, file.text, file.fileName)]++;
      } catch (err) {
        if (err instanceof Error) err.message = `file ${n} (${file.what.join('; ')}): ${err.message}`;
        throw err;
      }
      vi.restoreAllMocks();
    }
    // The stream reaches every kind of ending.
    expect(Object.values(outcomes).every((count) => count > 0)).toBe(true);
  }, 120_000);
});

const gammaWith = (mutate: (u: Json) => void, cardIds = ['g1']): string => {
  const u = fileUniverse('cccccccccccccccc', 'Gamma', cardIds);
  mutate(u);
  return serialise({ schemaVersion: 1, universe: u });
};
const kvOf = (u: Json): Json => (u.bundle as Json).localStorage as Json;

describe('files that used to cost data', () => {
  it.each<[string, string, Outcome]>([
    ['keys of the installation and of the board', gammaWith((u) => Object.assign(kvOf(u), { 'lum-icon-library-slot-1': 'data:FILE', 'kvo-3d-mindmap-v0': '{"board":"file"}', 'lum-tours-done': '{}' })), 'opened'],
    ['a drafts queue that would empty the real one', gammaWith((u) => Object.assign(kvOf(u), { 'lum-pending-orphans': '[]' })), 'opened'],
    ['an empty id', gammaWith((u) => (u.id = '')), 'rejected'],
    ['an id of five million characters', gammaWith((u) => (u.id = 'f'.repeat(5_000_000))), 'rejected'],
    ['an empty name', gammaWith((u) => (u.name = ' ')), 'rejected'],
    ['a member nested five thousand deep', gammaWith((u) => ((u.bundle as Json).notes = nested(5_000))), 'opened'],
    ['a drawing nested five thousand deep', gammaWith((u) => (((u.bundle as Json).blobs as Json).cardSvgs = { g1: nested(5_000) })), 'rejected'],
    ['an app state nested five thousand deep', gammaWith((u) => (kvOf(u)['lum-app-state'] = nestedText(5_000))), 'rejected'],
    // Nearly fills the store: the rollback must make room before it restores.
    ['a huge view mode written before the app state', gammaWith((u) => { const kv = kvOf(u); const app = kv['lum-app-state']; delete kv['lum-app-state']; kv['lum-view-mode'] = 'v'.repeat(4_200_000); kv['lum-app-state'] = app + ' '.repeat(900_000); }), 'kept current'],
  ])('%s', async (_what, text, outcome) => {
    const s = await openScene({
      localStorage: { ...JSON.parse(gammaWith(() => {})).universe.bundle.localStorage, 'lum-app-state': JSON.stringify({ globes: [{ id: 'ga', title: 'A', x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: ['a1'] }], pad: 'p'.repeat(900_000), icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [], focusedGlobeId: null, openedCardId: null }), 'lum-card-a1-meta': '{"headline":"a1"}' },
      blobs: { cardSvgs: { a1: '<svg>a1</svg>' }, cardScenes: {}, iconPhotos: {} },
    });
    quiet();
    expect(await openHostile(s, text, 'Gamma.verse')).toBe(outcome);
    for (const [k, v] of Object.entries(NOT_UNIVERSE_KEYS)) expect(localStorage.getItem(k)).toBe(v);
    if (outcome === 'kept current') {
      expect(s.w.dialogs.alert.mock.calls[0][0]).toMatch(/staying on the current universe/);
      expect(JSON.parse(localStorage.getItem('lum-app-state') ?? '{}').globes[0].cardIds).toEqual(['a1']);
    }
  }, 30_000);

  it('a card whose id is __proto__ arrives with its record, drawing and scene', async () => {
    const s = await openScene();
    quiet();
    expect(await openHostile(s, gammaWith(() => {}, ['__proto__', 'constructor']), 'Gamma.verse')).toBe('opened');
    expect(s.w.cardTextStore.cardTextStore.get('__proto__')).toEqual({ headline: 'file __proto__' });
    expect(s.w.cardTextStore.cardTextStore.get('constructor')).toEqual({ headline: 'file constructor' });
    expect(s.w.blobStore.getCardSvg('__proto__')).toBe('<svg>__proto__</svg>');
    expect(s.w.blobStore.getCardScene('constructor')).toBe('{"c":"constructor"}');
    // and travels on with the next save
    s.w.windowContext.setWindowUniverseId('cccccccccccccccc');
    await s.w.fullSave.fullSave();
    const saved = await s.w.registry.getUniverse('cccccccccccccccc');
    expect(Object.hasOwn(saved?.bundle.blobs.cardSvgs ?? {}, '__proto__')).toBe(true);
    expect(saved?.bundle.localStorage['lum-card-__proto__-meta']).toBe('{"headline":"file __proto__"}');
  });
});

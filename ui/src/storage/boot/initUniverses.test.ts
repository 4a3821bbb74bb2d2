import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { appStateText, bundleWithCards, freshWorld, recordConsole, type World } from '../universes/testing';
import { injectFault, kvUsedChars, limitKvSpace } from '../testing/faults';
import type { SeedUniverse } from './seeds';

let w: World;
let init: typeof import('./initUniverses');

beforeEach(async () => {
  w = await freshWorld();
  init = await import('./initUniverses');
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const seed = (name?: string): SeedUniverse => ({ ...(name ? { name } : {}), bundle: bundleWithCards('seed', ['s1', 's2']) });
const run = (seeds: SeedUniverse[] = [seed('First Contact')]) =>
  init.initUniversesAndMigrate({ loadSeeds: async () => seeds, ready: Promise.resolve() });

describe('choosing the active universe at start-up', () => {
  it('a fresh install imports the seed under a new id, unpacks it and makes it active', async () => {
    const info = recordConsole('info');
    const active = await run();
    expect(active.name).toBe('First Contact');
    expect(active.id).toMatch(/^[0-9a-f]{16}$/);
    expect(w.registry.getActiveUniverseId()).toBe(active.id);
    expect((await w.registry.listUniverses()).map((u) => u.name)).toEqual(['First Contact']);
    expect(w.cardMeta.get('s1')).toEqual({ headline: 'card s1' });
    expect(w.blobStore.getCardSvg('s2')).toBe('<svg id="s2"/>');
    expect(info).toContain('[universes] seeded 1 example universe(s) on fresh install');
    expect(w.registry.readUniverseRegistry().map((e) => e.id)).toEqual([active.id]);
  });

  it('a seed without a name is called Example', async () => {
    expect((await run([seed()])).name).toBe('Example');
  });

  it('without seeds, the live state is kept as Prime', async () => {
    localStorage.setItem('lum-view-mode', 'paper');
    const info = recordConsole('info');
    const prime = await run([]);
    expect(prime.name).toBe('Prime');
    expect(prime.bundle.localStorage['lum-view-mode']).toBe('paper');
    expect(w.registry.getActiveUniverseId()).toBe(prime.id);
    expect(info.some((l) => l.startsWith('[universes] migration: created Prime with '))).toBe(true);
  });

  it('content left in the key-value store survives a fresh install as Prime, beside the seed', async () => {
    localStorage.setItem('lum-app-state', bundleWithCards('old', ['mine']).localStorage['lum-app-state']);
    recordConsole('info');
    const active = await run();
    expect(active.name).toBe('Prime');
    expect((await w.registry.listUniverses()).map((u) => u.name).sort()).toEqual(['First Contact', 'Prime']);
    expect(JSON.parse(localStorage.getItem('lum-app-state') ?? '{}').globes[0].cardIds).toEqual(['mine']);
  });

  it('with a valid active id nothing is unpacked, even when the stored record is older than the live state', async () => {
    const a = await w.registry.createUniverseFromBundle('A', bundleWithCards('a', ['stored']));
    w.registry.setActiveUniverseId(a.id);
    localStorage.setItem('lum-app-state', '{"globes":[],"live":true}');
    expect((await run()).id).toBe(a.id);
    expect(localStorage.getItem('lum-app-state')).toBe('{"globes":[],"live":true}');
  });

  it('with records but an unknown active id, the newest universe is unpacked and made active', async () => {
    // Stored newest first, so the pick cannot be the order of storing.
    vi.useFakeTimers({ toFake: ['Date'], now: new Date('2026-03-02T00:00:00Z') });
    const newer = await w.registry.createUniverseFromBundle('Newer', bundleWithCards('n', ['n1']));
    vi.setSystemTime(new Date('2026-03-01T00:00:00Z'));
    const older = await w.registry.createUniverseFromBundle('Older', bundleWithCards('o', ['o1']));
    w.registry.setActiveUniverseId('no-such-id');
    const active = await run();
    expect(active.id).toBe(newer.id);
    expect(active.id).not.toBe(older.id);
    expect(w.registry.getActiveUniverseId()).toBe(newer.id);
    expect(w.cardMeta.get('n1')).toEqual({ headline: 'card n1' });
  });

  it('keeps the live state as Recovered when the newest universe cannot be unpacked', async () => {
    const bad = await w.registry.createUniverseFromBundle('Bad', { localStorage: { 'lum-app-state': '{' }, blobs: {} });
    localStorage.setItem('lum-view-mode', 'paper');
    const errors = recordConsole('error');
    const active = await run();
    expect(active.name).toBe('Recovered');
    expect(active.id).not.toBe(bad.id);
    expect(active.bundle.localStorage['lum-view-mode']).toBe('paper');
    expect(errors[0]).toMatch(/^\[universes\] fallback unpack failed; preserving live state as a recovery universe:/);
  });

  it('reports universes the mirror lists but the database lost', async () => {
    const kept = await w.registry.createUniverseFromBundle('Kept', bundleWithCards('k', []));
    w.registry.setActiveUniverseId(kept.id);
    localStorage.setItem(
      'lum-universe-registry',
      JSON.stringify([
        { id: kept.id, name: 'Kept', updatedAt: 2 },
        { id: 'x1', name: 'Lost one', updatedAt: 1 },
        { id: 'x2', name: 'Lost two', updatedAt: 1 },
      ]),
    );
    const errors = recordConsole('error');
    await run();
    expect(errors[0]).toMatch(
      /^\[universes\] STORAGE EVICTION DETECTED — Chrome wiped 2 universe\(s\) from IndexedDB: Lost one, Lost two\. Active universe content survives via localStorage\./,
    );
  });
});

describe('a full key-value store at the last save', () => {
  /** A open and live; its newest app state reaches the record but not the full key-value store. */
  async function savedWhileFull() {
    const a = await w.registry.createUniverseFromBundle('A', bundleWithCards('a', ['c1']));
    const { unpackBundle } = await import('../bundle/unpack');
    await unpackBundle(a.bundle);
    w.registry.setActiveUniverseId(a.id);
    w.windowContext.setWindowUniverseId(a.id);
    const before = localStorage.getItem('lum-app-state');
    const newest = appStateText('a', ['c1', 'made-while-full']);
    const { appStateWriter } = await import('../appStateWrite');
    const full = injectFault('kv-quota', 1, { sticky: true });
    recordConsole('warn');
    recordConsole('error');
    full.arm();
    try {
      appStateWriter.schedule(() => newest);
      appStateWriter.flush();
      expect((await w.fullSave.fullSave()).outcome).toBe('saved');
    } finally {
      full.remove();
      appStateWriter.cancel();
    }
    // The live store kept the older state; the record holds the newest.
    expect(localStorage.getItem('lum-app-state')).toBe(before);
    return { a, newest };
  }

  it('start-up rebuilds the live state from the record, and the next save keeps the newest state', async () => {
    const { a, newest } = await savedWhileFull();
    expect((await w.registry.getUniverse(a.id))?.keyValueBehind).toBe(true);

    const warn = recordConsole('warn');
    expect((await run()).id).toBe(a.id);
    expect(localStorage.getItem('lum-app-state')).toBe(newest);
    expect(warn.some((l) => l.includes('rebuilt the live state of "A" from its last save'))).toBe(true);

    expect((await w.fullSave.fullSave()).outcome).toBe('saved');
    const record = await w.registry.getUniverse(a.id);
    expect(record?.bundle.localStorage['lum-app-state']).toBe(newest);
    expect(record?.keyValueBehind).toBeUndefined();
  });

  it('when the store is still full at start-up, saving stays paused and the record is untouched', async () => {
    const { a, newest } = await savedWhileFull();
    const stale = localStorage.getItem('lum-app-state');
    // Still no room for the newest state (it is longer than what is stored).
    const unlimit = limitKvSpace(kvUsedChars() + 4);
    const errors = recordConsole('error');
    try {
      expect((await run()).id).toBe(a.id);
    } finally {
      unlimit();
    }
    expect(errors.some((l) => l.includes('could not rebuild the live state from the last save'))).toBe(true);
    // "Reverted" means the live store is as it was, and no save may replace the record.
    expect(localStorage.getItem('lum-app-state')).toBe(stale);
    expect((await w.fullSave.fullSave()).outcome).toBe('failed');
    expect((await w.registry.getUniverse(a.id))?.bundle.localStorage['lum-app-state']).toBe(newest);
  });
});

// Leaving the open universe (a switch, opening a .verse file) with storage
// failing at every write: afterwards every stored universe is exactly old or
// exactly new, the live state is exactly what the user was told, and the
// next save never writes a half-switched state into the old universe.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { eachFault, seedRandom, type FaultKind } from '../testing/faults';
import { mixedUniverses, universesOf, type StorageSnapshot } from '../testing/snapshot';
import { ALPHA, BETA, live, notUniverseKeys, openScene, type Scene } from './openScene';
import { bundleWithCards } from './testing';

beforeEach(() => {
  for (const level of ['log', 'info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const GAMMA = 'cccccccccccccccc';
const gammaFile = JSON.stringify({
  schemaVersion: 1,
  universe: { version: 3, type: 'universe', id: GAMMA, createdAt: '2026-01-01T00:00:00.000Z', name: 'Gamma', exportName: 'Gamma', bundle: bundleWithCards('gamma', ['g1']) },
});

type Leave = (s: Scene) => Promise<void>;

const LEAVES: [string, string, Leave][] = [
  ['a switch', BETA, (s) => s.w.operations.switchToUniverse(BETA)],
  [
    'opening a file',
    GAMMA,
    async () => {
      const open = await import('../verse/open');
      await open.openVerseFile({ name: 'Gamma.verse', text: async () => gammaFile } as unknown as Blob & { name: string });
    },
  ],
];

/** A reload of this window over the same storage: start-up alone decides what it shows. */
async function reloadWindow() {
  vi.resetModules();
  const blobs = await import('../blobStore');
  const text = await import('../cardTextStore');
  await blobs.initBlobStore();
  await text.initCardTextStore();
  const { initUniversesAndMigrate } = await import('../boot/initUniverses');
  const universe = await initUniversesAndMigrate({ loadSeeds: async () => [], ready: Promise.resolve() });
  const damage = await import('../liveDamage');
  return { universe, damaged: damage.isLiveStateDamaged() };
}

async function expectTruth(s: Scene, before: StorageSnapshot, after: StorageSnapshot, target: string): Promise<void> {
  const now = await s.snapshot();
  expect(mixedUniverses(now, before, after)).toEqual([]);
  expect(universesOf(now)[ALPHA]).toEqual(universesOf(before)[ALPHA]);
  expect(universesOf(now)[BETA]).toEqual(universesOf(before)[BETA]);
  expect(notUniverseKeys(now)).toEqual(notUniverseKeys(before));

  const alerts = s.w.dialogs.alert.mock.calls.map(([text]) => text);
  if (s.w.dialogs.reload.mock.calls.length > 0) {
    expect(alerts).toEqual([]);
    expect(localStorage.getItem('lum-active-universe-id')).toBe(target);
    expect(live(now)).toEqual(live(after));
    return;
  }
  expect(alerts).toHaveLength(1);
  expect(localStorage.getItem('lum-active-universe-id')).toBe(ALPHA);
  const { DAMAGED_NOTE, isLiveStateDamaged } = await import('../liveDamage');
  if (isLiveStateDamaged()) {
    expect(alerts[0]).toContain(DAMAGED_NOTE);
  } else {
    expect(alerts[0]).not.toContain(DAMAGED_NOTE);
    expect(live(now)).toEqual(live(before));
  }
  // Whatever the live state is now, saving it never changes Alpha's record.
  await s.w.fullSave.fullSave();
  expect(universesOf(await s.snapshot())[ALPHA]).toEqual(universesOf(before)[ALPHA]);

  if (isLiveStateDamaged()) {
    const reloaded = await reloadWindow();
    expect(reloaded).toMatchObject({ universe: { id: ALPHA }, damaged: false });
    const repaired = await s.snapshot();
    expect(live({ ...repaired, caches: undefined })).toEqual(live({ ...before, caches: undefined }));
  }
}

async function referenceRun(leave: Leave): Promise<StorageSnapshot> {
  const s = await openScene();
  seedRandom(7);
  await leave(s);
  expect(s.w.dialogs.reload).toHaveBeenCalledTimes(1);
  return s.snapshot();
}

const CASES: [FaultKind, boolean][] = [
  ['kv-quota', false],
  ['kv-quota', true],
  ['idb-put', false],
  ['idb-put', true],
  ['idb-commit', false],
  ['idb-commit', true],
];

describe.each(LEAVES)('%s with storage failing', (_what, target, leave) => {
  it.each(CASES)('%s (every write from there on failing: %s) leaves every record and the live state as the user is told', async (kind, sticky) => {
    const after = await referenceRun(leave);
    const injected = await eachFault(
      kind,
      async (fault) => {
        const s = await openScene();
        const before = await s.snapshot();
        seedRandom(7);
        fault.arm();
        await leave(s);
        fault.disarm();
        await expectTruth(s, before, after, target);
      },
      { sticky },
    );
    expect(injected).toBeGreaterThan(0);
  }, 60_000);
});

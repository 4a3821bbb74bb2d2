// Storage failing at each single write of a full save, a new universe, an
// unpack, a store restore and a duplicate: afterwards every stored universe is
// exactly its old or exactly its new record, and the live state is exactly
// what the user was told (saved, switched, or left as it was).

import { isDeepStrictEqual } from 'node:util';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isPerUniverseKey } from '../keys';
import { eachFault, injectFault, READ_FAULT_KINDS, seedRandom, type FaultKind } from '../testing/faults';
import { captureStorage, liveStateOf, mixedUniverses, universesOf, type StorageSnapshot } from '../testing/snapshot';
import { appStateText, bundleWithCards, freshWorld, type World } from './testing';

const A = 'aaaaaaaaaaaaaaaa';
const B = 'bbbbbbbbbbbbbbbb';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

interface Scene {
  w: World;
  snapshot(): Promise<StorageSnapshot>;
}

/** A open and saved, B stored; then A edited live (app state, a card record, a drawing) without a full save. */
async function scene(): Promise<Scene> {
  vi.useFakeTimers({ toFake: ['Date'], now: new Date('2026-03-01T10:00:00Z') });
  const w = await freshWorld();
  const a = await w.registry.createUniverseFromBundle('A', bundleWithCards('a', ['a1', 'a2']), A);
  const { unpackBundle } = await import('../bundle/unpack');
  await unpackBundle(a.bundle);
  w.registry.setActiveUniverseId(A);
  w.windowContext.setWindowUniverseId(A);
  await w.registry.createUniverseFromBundle('B', bundleWithCards('b', ['b1']), B);

  localStorage.setItem('lum-app-state', appStateText('a', ['a1', 'a2'], { orphanCardIds: ['a3'] }));
  w.cardMeta.merge('a1', { headline: 'edited' });
  w.cardMeta.merge('a3', { headline: 'new card' });
  await w.cardMeta.flush();
  await w.blobStore.setCardSvg('a2', '<svg>redrawn</svg>');
  vi.setSystemTime(new Date('2026-03-01T11:00:00Z'));

  const caches = { blobs: () => w.blobStore.snapshotAllBlobs(), text: () => w.cardTextStore.cardTextStore.snapshot() };
  return { w, snapshot: () => captureStorage(caches) };
}

const live = (s: StorageSnapshot): unknown => liveStateOf(s, isPerUniverseKey);

type Run = (s: Scene) => Promise<void>;

/** The reference outcome: the operation with no fault, from the same scene and seed. */
async function reference(run: Run): Promise<StorageSnapshot> {
  const s = await scene();
  seedRandom(11);
  await run(s);
  return s.snapshot();
}

/** Runs `run` with the k-th write of `kind` failing for every k, checking each outcome. */
async function acrossFaults(
  kind: FaultKind,
  run: Run,
  check: (s: Scene, before: StorageSnapshot, after: StorageSnapshot, now: StorageSnapshot) => Promise<void> | void,
): Promise<number> {
  const after = await reference(run);
  return eachFault(kind, async (fault) => {
    const s = await scene();
    const before = await s.snapshot();
    seedRandom(11);
    fault.arm();
    await run(s);
    fault.disarm();
    const now = await s.snapshot();
    expect(mixedUniverses(now, before, after)).toEqual([]);
    await check(s, before, after, now);
  });
}

const KINDS: FaultKind[] = ['kv-quota', 'idb-put', 'idb-commit'];

describe.each(KINDS)('with the k-th write failing (%s)', (kind) => {
  it('a full save stores the live state exactly or not at all, and the pill says which', async () => {
    await acrossFaults(
      kind,
      async (s) => {
        vi.spyOn(console, 'error').mockImplementation(() => {});
        vi.spyOn(console, 'warn').mockImplementation(() => {});
        await s.w.fullSave.fullSave();
      },
      (s, before, after, now) => {
        const savedWhole = isDeepStrictEqual(universesOf(now)[A], universesOf(after)[A]);
        expect(s.w.saveStatus.saveStatus.get().kind).toBe(savedWhole ? 'saved' : 'error');
        // A save never changes the live state.
        expect(live(now)).toEqual(live(before));
      },
    );
  });

  it('a new universe either opens whole, or nothing changed and the user is told', async () => {
    const injected = await acrossFaults(
      kind,
      async (s) => {
        vi.spyOn(console, 'error').mockImplementation(() => {});
        vi.spyOn(console, 'warn').mockImplementation(() => {});
        try {
          await s.w.operations.createNewUniverse();
        } catch (err) {
          // Passed on to the menu, which logs it; record it like an alert.
          s.w.dialogs.alert(`thrown: ${String(err)}`);
        }
      },
      (s, before, after, now) => {
        const alerts = s.w.dialogs.alert.mock.calls.map(([text]) => text);
        if (s.w.dialogs.reload.mock.calls.length > 0) {
          expect(alerts).toEqual([]);
          // Leaving A is only right once A's record holds its edits.
          expect(universesOf(now)[A]).toEqual(universesOf(after)[A]);
          expect(now.kv['lum-active-universe-id']).toBe(after.kv['lum-active-universe-id']);
          expect(live(now)).toEqual(live(after));
        } else {
          expect(alerts).toHaveLength(1);
          expect(now.kv['lum-active-universe-id']).toBe(A);
          expect(live(now)).toEqual(live(before));
          expect(s.w.switchGuard.isSwitchGuardHeld()).toBe(false);
        }
      },
    );
    expect(injected).toBeGreaterThan(0);
  });

  it('unpacking replaces the live state wholly, or throws and leaves it exactly as it was', async () => {
    const target = bundleWithCards('t', ['t1']);
    let threw = false;
    await acrossFaults(
      kind,
      async () => {
        vi.spyOn(console, 'warn').mockImplementation(() => {});
        const { unpackBundle } = await import('../bundle/unpack');
        threw = false;
        try {
          await unpackBundle(target);
        } catch {
          threw = true;
        }
      },
      (_s, before, after, now) => {
        expect(live(now)).toEqual(live(threw ? before : after));
      },
    );
  });

  it('duplicating another universe stores an exact copy or nothing, and reports which', async () => {
    let copy: unknown = undefined;
    await acrossFaults(
      kind,
      async (s) => {
        vi.spyOn(console, 'warn').mockImplementation(() => {});
        copy = undefined;
        try {
          copy = await s.w.duplicate.duplicateUniverse(B);
        } catch {
          copy = null;
        }
      },
      (_s, before, after, now) => {
        const ids = Object.keys(universesOf(now));
        expect(ids).toHaveLength(copy ? 3 : 2);
        expect(live(now)).toEqual(live(before));
      },
    );
  });
});

describe.each<FaultKind>([...READ_FAULT_KINDS, 'idb-put-altered'])('with the k-th read going wrong, or a write silently damaged (%s)', (kind) => {
  it('a full save says saved only when the record read back whole; no other record takes its bundle', async () => {
    let result: Awaited<ReturnType<World['fullSave']['fullSave']>> | undefined;
    const injected = await acrossFaults(
      kind,
      async (s) => {
        vi.spyOn(console, 'error').mockImplementation(() => {});
        vi.spyOn(console, 'warn').mockImplementation(() => {});
        result = await s.w.fullSave.fullSave();
      },
      (s, before, after, now) => {
        const pill = s.w.saveStatus.saveStatus.get().kind;
        if (pill === 'saved') expect(universesOf(now)[A]).toEqual(universesOf(after)[A]);
        else {
          expect(pill).toBe('error');
          expect(result?.outcome).toBe('failed');
          const message = result?.outcome === 'failed' ? String(result.error) : '';
          expect(message).toMatch(/did not read back intact|answered another record|The read failed/);
        }
        expect(universesOf(now)[B]).toEqual(universesOf(before)[B]);
        expect(live(now)).toEqual(live(before));
      },
    );
    // The save reads before its write and after it; it writes once unless it retries.
    expect(injected).toBeGreaterThanOrEqual(kind === 'idb-put-altered' ? 1 : 2);
  });
});

describe('a full save whose record never reads back as written', () => {
  it('writes twice, then fails: the pill shows the failure and the live state stays open', async () => {
    const s = await scene();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const warnings: string[] = [];
    vi.spyOn(console, 'warn').mockImplementation((...args: unknown[]) => void warnings.push(args.map(String).join(' ')));
    const puts = vi.spyOn(IDBObjectStore.prototype, 'put');
    const before = await s.snapshot();
    const fault = injectFault('idb-get-altered', 1, { sticky: true });
    fault.arm();
    const result = await s.w.fullSave.fullSave();
    fault.remove();
    expect(result).toMatchObject({ outcome: 'failed' });
    expect(String(result.outcome === 'failed' ? result.error : '')).toContain('did not read back intact');
    expect(puts.mock.calls.filter(([record]) => (record as { id?: string }).id === A)).toHaveLength(2);
    expect(warnings.filter((w) => w.includes('did not read back intact'))).toHaveLength(2);
    expect(s.w.saveStatus.saveStatus.get().kind).toBe('error');
    expect(live(await s.snapshot())).toEqual(live(before));
  });
});

describe.each([
  ['idb-put', false],
  ['idb-put', true],
  ['idb-commit', false],
  ['idb-commit', true],
] as const)('restoring the stores with the k-th %s failing (sticky: %s)', (kind, sticky) => {
  it.each(['blobs', 'card text'] as const)('the %s store and its cache hold exactly the old or exactly the new content', async (which) => {
    const incoming = bundleWithCards('r', ['r1', 'r2']);
    const records = { r1: { headline: 'r1' }, r2: { headline: 'r2' } };
    const restore = async (s: Scene): Promise<boolean> => {
      try {
        if (which === 'blobs') await s.w.blobStore.restoreAllBlobs(incoming.blobs, new Set(['a3']));
        else await s.w.cardTextStore.restoreAllCardText(records, new Set(['a3']));
        return true;
      } catch {
        return false;
      }
    };
    let ok = true;
    const after = await reference(async (s) => void (ok = await restore(s)));
    expect(ok).toBe(true);
    const injected = await eachFault(
      kind,
      async (fault) => {
        const s = await scene();
        const before = await s.snapshot();
        fault.arm();
        ok = await restore(s);
        fault.disarm();
        expect(live(await s.snapshot())).toEqual(live(ok ? after : before));
      },
      { sticky },
    );
    expect(injected).toBeGreaterThan(0);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCardMetaAccess } from '../../cards/meta/record';
import type { CardMeta } from '../../cards/meta/types';
import { createCardTextStore, type CardTextStore } from '../../storage/cardTextStore/cardTextStore';
import { captureConsole, freshIndexedDb, readRaw } from '../../storage/blobStore/testing';
import { DB_CARDTEXT } from '../../storage/keys';
import { FAULT_KINDS, injectFault } from '../../storage/testing/faults';
import type { Globe } from '../state/types';
import { createAlertCache } from './cache';
import { alertRows, computeAlerts } from './due';
import { turnAlertOff, turnOffRows } from './turnOff';

const NOW = Date.UTC(2026, 11, 15, 12);
const PAST = '2026-12-15T11:00:00.000Z';
const FUTURE = '2026-12-15T13:00:00.000Z';

const RECORDS: Record<string, CardMeta> = {
  a: { headline: 'A', alertAt: PAST, alertKind: 'alert', updatedAt: 1 },
  b: { headline: 'B', alertAt: PAST, alertKind: 'highlight', updatedAt: 1 },
  c: { headline: 'C', alertAt: PAST, alertKind: 'alert', updatedAt: 1 },
  d: { headline: 'D', alertAt: FUTURE, alertKind: 'alert', updatedAt: 1 },
  e: { headline: 'E', tags: ['keep'], updatedAt: 1 },
};
const GLOBES: Globe[] = [
  { id: 'g1', title: 'One', x: 0.3, y: 0.3, ringColor: '#fff', cardIds: ['a', 'b', 'd'] },
  { id: 'g2', title: 'Two', x: 0.6, y: 0.6, ringColor: '#fff', cardIds: ['c', 'e', 'a'] },
];

const open: CardTextStore[] = [];
async function seeded() {
  const store = createCardTextStore();
  open.push(store);
  await store.init();
  for (const [id, r] of Object.entries(RECORDS)) store.merge(id, r);
  await store.flush();
  const records = createCardMetaAccess(store, () => NOW + 5);
  const drops = new Set<(id: string) => void>();
  const cache = createAlertCache({ record: records.get, subscribeDrops: (l) => (drops.add(l), () => drops.delete(l)) });
  return { store, records, cache, drops };
}
const rowsNow = (cache: ReturnType<typeof createAlertCache>) => alertRows(GLOBES, [], computeAlerts(GLOBES, [], cache.alert, NOW).due);
const stored = () => readRaw(DB_CARDTEXT, 'cardText') as Promise<Record<string, CardMeta>>;

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  freshIndexedDb();
  localStorage.clear();
});
afterEach(() => {
  for (const s of open.splice(0)) s.close();
  vi.restoreAllMocks();
});

describe('turning alerts off', () => {
  it('"Turn off all alerts" with 3 due cards changes those 3 records only, and the globes return to normal', async () => {
    const { store, records, cache } = await seeded();
    const before = rowsNow(cache);
    expect(new Set(before.map((r) => r.cardId))).toEqual(new Set(['a', 'b', 'c']));
    expect(turnOffRows(before, { cache, records, now: () => NOW + 5 })).toBe(true);
    await store.flush();
    const after = await stored();
    for (const id of ['a', 'b', 'c']) {
      const { alertAt, alertKind, ...rest } = RECORDS[id];
      void alertAt;
      void alertKind;
      expect(after[id]).toEqual({ ...rest, updatedAt: NOW + 5 });
    }
    expect(after.d).toEqual(RECORDS.d);
    expect(after.e).toEqual(RECORDS.e);
    expect(rowsNow(cache)).toEqual([]);
    expect(computeAlerts(GLOBES, [], cache.alert, NOW).states.size).toBe(0);
  });

  it('a card without an alert is left untouched (no new updatedAt)', async () => {
    const { store, records, cache } = await seeded();
    expect(turnAlertOff('e', { cache, records, now: () => NOW + 5 })).toBe(false);
    await store.flush();
    expect((await stored()).e).toEqual(RECORDS.e);
  });

  it.each(['__proto__', 'constructor', '', 'no-such-card'])('turning off the unknown id %j changes nothing', async (id) => {
    const { store, records, cache } = await seeded();
    const before = await stored();
    expect(turnAlertOff(id, { cache, records, now: () => NOW + 5 })).toBe(false);
    await store.flush();
    expect(await stored()).toEqual(before);
    expect(cache.alert(id)).toBeNull();
  });

  it('a failed record write is logged, leaves the alert on and the other cards as they were', async () => {
    const { cache } = await seeded();
    const failing = {
      get: (id: string) => RECORDS[id],
      merge: () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      },
    };
    const warn = captureConsole('warn');
    expect(turnAlertOff('a', { cache, records: failing })).toBe(false);
    warn.restore();
    expect(warn.lines).toEqual(['[alerts] turning an alert off failed: The quota has been exceeded.']);
    expect(computeAlerts(GLOBES, [], cache.alert, NOW).due.alertCardIds.has('a')).toBe(true);
  });

  it.each(FAULT_KINDS.filter((k) => k !== 'kv-quota'))('IndexedDB failing (%s) at each write of the turn-off keeps what was stored before', async (kind) => {
    let hits = 0;
    for (let k = 1; k < 10; k++) {
      freshIndexedDb();
      const { store, records, cache } = await seeded();
      const storedBefore = await stored();
      const fault = injectFault(kind, k);
      fault.arm();
      const warn = captureConsole('warn');
      turnOffRows(rowsNow(cache), { cache, records, now: () => NOW + 5 });
      const outcome = await store.flush().then(
        () => 'ok',
        () => 'failed',
      );
      warn.restore();
      const fired = fault.fired;
      fault.remove();
      if (!fired) {
        expect(outcome).toBe('ok');
        break;
      }
      hits += 1;
      expect(outcome).toBe('failed');
      expect(warn.lines.some((l) => l.startsWith('[cardTextStore] flush failed; will retry:'))).toBe(true);
      expect(await stored()).toEqual(storedBefore);
      // The record keeps the change for the retry, and the alerts stay off here.
      expect(store.hasPendingWrites()).toBe(true);
      expect(rowsNow(cache)).toEqual([]);
      await store.flush();
      expect((await stored()).a.alertAt).toBeUndefined();
    }
    expect(hits).toBeGreaterThan(0);
  });
});

describe('alert cache', () => {
  it('keeps a card until it is saved or reloaded, then reads its record again', async () => {
    const { records, cache, drops } = await seeded();
    const versions: number[] = [];
    cache.subscribe(() => versions.push(cache.version()));
    expect(cache.alert('d')?.kind).toBe('alert');
    records.merge('d', { alertKind: 'highlight' });
    expect(cache.alert('d')?.kind).toBe('alert');
    for (const l of drops) l('d');
    expect(cache.alert('d')?.kind).toBe('highlight');
    expect(versions).toHaveLength(1);
  });

  it('a record that cannot be read has no alert', () => {
    const cache = createAlertCache({
      record: () => {
        throw new Error('broken');
      },
      subscribeDrops: () => () => {},
    });
    expect(cache.alert('x')).toBeNull();
  });
});

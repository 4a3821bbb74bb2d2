import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCardTextStore, type CardTextStore } from './cardTextStore';
import { captureConsole, failPutsTo, freshIndexedDb, readRaw } from '../blobStore/testing';
import { DB_CARDTEXT } from '../keys';
import type { CardMeta, CardMetaPatch } from '../../cards/meta/types';

const open: CardTextStore[] = [];
async function started(): Promise<CardTextStore> {
  const store = createCardTextStore();
  open.push(store);
  await store.init();
  return store;
}
const stored = () => readRaw(DB_CARDTEXT, 'cardText');

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  freshIndexedDb();
  localStorage.clear();
});
afterEach(() => {
  for (const s of open.splice(0)) s.close();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('flushing', () => {
  it('a record merged while a flush runs is written again by the next flush', async () => {
    const store = await started();
    store.merge('a', { headline: 'one' });
    const running = store.flush();
    store.merge('a', { headline: 'two' });
    await running;

    expect(await stored()).toEqual({ a: { headline: 'one' } });
    expect(store.hasPendingWrites()).toBe(true);
    await store.flush();
    expect(await stored()).toEqual({ a: { headline: 'two' } });
    expect(store.hasPendingWrites()).toBe(false);
  });

  it('batches merges into one write 600 ms after the last one', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const store = await started();
    store.merge('a', { headline: 'one' });
    await vi.advanceTimersByTimeAsync(400);
    store.merge('b', { tags: ['x'] });
    await vi.advanceTimersByTimeAsync(599);
    expect(await stored()).toEqual({});
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(async () => expect(await stored()).toEqual({ a: { headline: 'one' }, b: { tags: ['x'] } }));
  });

  it('a failed flush logs, keeps every record dirty and the next flush writes them', async () => {
    const store = await started();
    store.merge('a', { headline: 'one' });
    const warn = captureConsole('warn');
    const undo = failPutsTo('cardText');
    await expect(store.flush()).rejects.toThrow('disk full');
    undo();
    warn.restore();
    expect(warn.lines).toEqual(['[cardTextStore] flush failed; will retry: disk full']);
    expect(store.hasPendingWrites()).toBe(true);
    await store.flush();
    expect(await stored()).toEqual({ a: { headline: 'one' } });
  });
});

describe('records', () => {
  it('merge overlays fields and removes the ones given as absent', async () => {
    const store = await started();
    store.merge('a', { headline: 'h', alertAt: '2026-01-01T09:00:00.000Z', alertKind: 'alert' });
    store.merge('a', { alertAt: undefined, alertKind: undefined, tags: ['t'] });
    expect(store.get('a')).toEqual({ headline: 'h', tags: ['t'] });
    expect(store.getOrEmpty('none')).toEqual({});
  });

  it('refreshes a record another window wrote', async () => {
    const mine = await started();
    const other = await started();
    other.merge('d', { headline: 'drafted' });
    await other.flush();
    expect(mine.get('d')).toBeUndefined();
    expect(await mine.refreshCardText('d')).toBe(true);
    expect(mine.get('d')).toEqual({ headline: 'drafted' });
    expect(await mine.refreshCardText('missing')).toBe(false);
  });
});

describe('restore and orphan deletion', () => {
  it.each<{ name: string; incoming: Record<string, CardMeta>; x: CardMeta }>([
    { name: 'bundle lacks X: the stored X is kept', incoming: { Y: { headline: 'y' } }, x: { headline: 'db' } },
    { name: 'bundle has X: the incoming X wins', incoming: { X: { headline: 'new' } }, x: { headline: 'new' } },
  ])('$name', async ({ incoming, x }) => {
    const store = await started();
    await store.restoreAllCardText({ X: { headline: 'db' }, old: { headline: 'old' } });
    store.merge('old', { headline: 'unsaved' });
    await store.restoreAllCardText(incoming, new Set(['X']));

    const expected = { ...incoming, X: x };
    expect(store.snapshot()).toEqual(expected);
    expect(await stored()).toEqual(expected);
    expect(store.hasPendingWrites()).toBe(false);
  });

  it('counts database deletions plus records only the cache held', async () => {
    const mine = await started();
    mine.merge('keep', { headline: 'k' });
    mine.merge('gone', { headline: 'g' });
    await mine.flush();
    mine.merge('unsaved', { headline: 'u' });
    expect(await mine.deleteOrphanedCardText(new Set(['keep']))).toBe(2);
    expect(mine.snapshot()).toEqual({ keep: { headline: 'k' } });
    expect(mine.hasPendingWrites()).toBe(false);
    expect(await stored()).toEqual({ keep: { headline: 'k' } });
  });
});

describe('two windows writing one card', () => {
  const ALERT = { alertKind: 'alert', alertAt: '2026-01-01T09:00:00.000Z' } as const;

  it.each<[string, CardMetaPatch, CardMetaPatch, CardMeta]>([
    ['different fields: both are kept', { headline: 'from one' }, { tags: ['from two'] }, { ...ALERT, headline: 'from one', tags: ['from two'] }],
    ['the same field: the later write wins', { headline: 'from one' }, { headline: 'from two' }, { ...ALERT, headline: 'from two' }],
    ['a field removed in one, another set in two', { alertKind: undefined, alertAt: undefined }, { headline: 'from two' }, { headline: 'from two' }],
  ])('%s', async (_label, fromOne, fromTwo, result) => {
    const first = await started();
    first.merge('c', ALERT);
    await first.flush();
    const second = await started();
    first.merge('c', fromOne);
    second.merge('c', fromTwo);
    await first.flush();
    await second.flush();
    expect(await stored()).toEqual({ c: result });
    expect(await first.refreshCardText('c')).toBe(true);
    expect(first.get('c')).toEqual(result);
    expect(second.get('c')).toEqual(result);
  });

  it('a refresh keeps the fields edited here and not yet written, and the next flush writes them', async () => {
    const here = await started();
    const other = await started();
    here.merge('c', { textHtml: '<p>typing</p>' });
    other.merge('c', { headline: 'renamed elsewhere' });
    await other.flush();
    await here.refreshCardText('c');
    expect(here.get('c')).toEqual({ headline: 'renamed elsewhere', textHtml: '<p>typing</p>' });
    expect(here.hasPendingWrites()).toBe(true);
    await here.flush();
    expect(await stored()).toEqual({ c: { headline: 'renamed elsewhere', textHtml: '<p>typing</p>' } });
  });
});

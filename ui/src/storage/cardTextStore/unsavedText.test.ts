import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCardTextStore, type CardTextStore } from './cardTextStore';
import { cardsToReplay, mergeUnsavedText, parseUnsavedText, type UnsavedText } from './unsavedText';
import { captureConsole, freshIndexedDb, readRaw } from '../blobStore/testing';
import { eachFault } from '../testing/faults';
import { DB_CARDTEXT, KEY_CARD_TEXT_UNSAVED } from '../keys';

const open: CardTextStore[] = [];
async function started(now = () => 5_000): Promise<CardTextStore> {
  const store = createCardTextStore({ now });
  open.push(store);
  await store.init();
  return store;
}
const stored = () => readRaw(DB_CARDTEXT, 'cardText');
const kept = () => localStorage.getItem(KEY_CARD_TEXT_UNSAVED);

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  freshIndexedDb();
  localStorage.clear();
});
afterEach(() => {
  for (const s of open.splice(0)) s.close();
  vi.restoreAllMocks();
});

/** A window that typed, then went away before its database write could run. */
async function leftWithoutWriting(universeId: string, edit: (s: CardTextStore) => void): Promise<void> {
  const store = await started();
  edit(store);
  // The write the page started never finishes: only the synchronous part runs.
  const warn = captureConsole('warn');
  void store.leave(universeId).catch(() => {});
  store.close();
  await Promise.resolve();
  warn.restore();
}

describe('card text typed just before a window goes away', () => {
  it('comes back in the next window of the same universe and reaches the database', async () => {
    const before = await started();
    before.merge('a', { headline: 'Keeper', textHtml: 'kept words', tags: ['x'], updatedAt: 1_000 });
    await before.flush();
    before.close();

    await leftWithoutWriting('u1', (s) => {
      s.merge('a', { textHtml: 'kept words and these', tags: undefined, updatedAt: 4_000 });
      s.merge('b', { headline: 'New', createdAt: 4_000, updatedAt: 4_000 });
    });
    expect(kept()).not.toBeNull();

    const next = await started();
    expect(await next.replayUnsaved('u1')).toBe(2);
    expect(await stored()).toEqual({
      a: { headline: 'Keeper', textHtml: 'kept words and these', updatedAt: 4_000 },
      b: { headline: 'New', createdAt: 4_000, updatedAt: 4_000 },
    });
    expect(next.get('a')?.textHtml).toBe('kept words and these');
    expect(kept()).toBeNull();
  });

  it('stays kept for its own universe while another one is open', async () => {
    await leftWithoutWriting('u1', (s) => s.merge('a', { headline: 'one', updatedAt: 4_000 }));
    const text = kept();
    const next = await started();
    expect(await next.replayUnsaved('u2')).toBe(0);
    expect(await stored()).toEqual({});
    expect(kept()).toBe(text);
  });

  it('loses to a record another window wrote after it', async () => {
    await leftWithoutWriting('u1', (s) => s.merge('a', { headline: 'old', updatedAt: 4_000 }));
    const other = await started();
    other.merge('a', { headline: 'newer', updatedAt: 9_000 });
    await other.flush();
    other.close();

    const next = await started();
    expect(await next.replayUnsaved('u1')).toBe(0);
    expect(await stored()).toEqual({ a: { headline: 'newer', updatedAt: 9_000 } });
  });

  it('is dropped once the window’s own write lands', async () => {
    const store = await started();
    store.merge('a', { headline: 'one', updatedAt: 4_000 });
    await store.leave('u1');
    expect(await stored()).toEqual({ a: { headline: 'one', updatedAt: 4_000 } });
    expect(kept()).toBeNull();
  });

  it('keeps another window’s kept cards when dropping its own', async () => {
    await leftWithoutWriting('u1', (s) => s.merge('b', { headline: 'drafted', updatedAt: 3_000 }));
    const store = await started();
    store.merge('a', { headline: 'one', updatedAt: 4_000 });
    await store.leave('u1');
    expect(Object.keys(parseUnsavedText(kept())?.cards ?? {})).toEqual(['b']);
  });

  it('a full key-value store keeps nothing, says so and leaves the earlier copy as it was', async () => {
    await leftWithoutWriting('u1', (s) => s.merge('b', { headline: 'drafted', updatedAt: 3_000 }));
    const earlier = kept();
    const warn = captureConsole('warn');
    await eachFault('kv-quota', async (fault) => {
      const store = await started();
      store.merge('a', { headline: 'one', updatedAt: 4_000 });
      fault.arm();
      void store.leave('u1').catch(() => {});
      store.close();
      if (fault.fired) {
        expect(kept()).toBe(earlier);
        expect(warn.lines.join('\n')).toContain('could not keep unsaved card text');
      }
      fault.disarm();
      localStorage.setItem(KEY_CARD_TEXT_UNSAVED, earlier as string);
    });
    warn.restore();
  });

  it('a database that refuses the replay keeps the copy for the next start', async () => {
    await leftWithoutWriting('u1', (s) => s.merge('a', { headline: 'one', updatedAt: 4_000 }));
    const text = kept();
    for (const kind of ['idb-put', 'idb-commit'] as const) {
      await eachFault(kind, async (fault) => {
        freshIndexedDb();
        const next = await started();
        fault.arm();
        const replay = next.replayUnsaved('u1');
        if (fault.fired || !(await replay.then(() => true, () => false))) {
          await expect(replay).rejects.toThrow();
          expect(await stored()).toEqual({});
          expect(kept()).toBe(text);
        }
        next.close();
      });
    }
  });
});

describe('reading kept card text', () => {
  const good: UnsavedText = {
    v: 1,
    universeId: 'u1',
    at: 5,
    cards: { a: { set: { headline: 'h', tags: ['t'] }, removed: ['alertAt'] } },
  };
  const text = (v: unknown) => JSON.stringify(v);

  it.each([
    ['not JSON', '{'],
    ['another version', text({ ...good, v: 2 })],
    ['a list', text([good])],
    ['a bad universe id', text({ ...good, universeId: '../x' })],
    ['a negative time', text({ ...good, at: -1 })],
    ['a prototype key as card id', '{"v":1,"universeId":"u1","at":5,"cards":{"__proto__":{"set":{},"removed":[]}}}'],
    ['an empty card id', text({ ...good, cards: { '': good.cards.a } })],
    ['an unknown field', text({ ...good, cards: { a: { set: { evil: 1 }, removed: [] } } })],
    ['a mistyped field', text({ ...good, cards: { a: { set: { tags: 'x' }, removed: [] } } })],
    ['a prototype field', '{"v":1,"universeId":"u1","at":5,"cards":{"a":{"set":{"__proto__":{"x":1}},"removed":[]}}}'],
    ['an unknown removed field', text({ ...good, cards: { a: { set: {}, removed: ['constructor'] } } })],
    ['too many cards', text({ ...good, cards: Object.fromEntries(Array.from({ length: 2_001 }, (_, i) => [`c${i}`, good.cards.a])) })],
  ])('rejects %s', (_, raw) => {
    expect(parseUnsavedText(raw)).toBeNull();
  });

  it('reads back what it wrote', () => {
    expect(parseUnsavedText(text(good))).toEqual(good);
  });

  it('an unreadable copy is left alone and nothing changes', async () => {
    localStorage.setItem(KEY_CARD_TEXT_UNSAVED, '{"v":1,"universeId":"u1","at":5,"cards":{"__proto__":{"set":{},"removed":[]}}}');
    const warn = captureConsole('warn');
    const store = await started();
    expect(await store.replayUnsaved('u1')).toBe(0);
    expect(await stored()).toEqual({});
    expect(warn.lines.join('\n')).toContain('ignored unreadable unsaved card text');
  });
});

describe('combining kept card text', () => {
  const base: UnsavedText = { v: 1, universeId: 'u1', at: 1, cards: { a: { set: { headline: 'h', tags: ['t'] }, removed: [] } } };

  it('a later change of one card lays over the earlier one, fields removed included', () => {
    const later: UnsavedText = { v: 1, universeId: 'u1', at: 2, cards: { a: { set: { headline: 'H' }, removed: ['tags'] } } };
    expect(mergeUnsavedText(base, later).cards.a).toEqual({ set: { headline: 'H' }, removed: ['tags'] });
  });

  it('a field set again after its removal is no longer removed', () => {
    const removed: UnsavedText = { ...base, cards: { a: { set: {}, removed: ['tags'] } } };
    const again: UnsavedText = { ...base, at: 3, cards: { a: { set: { tags: ['n'] }, removed: [] } } };
    expect(mergeUnsavedText(removed, again).cards.a).toEqual({ set: { tags: ['n'] }, removed: [] });
  });

  it('another universe’s copy is replaced', () => {
    const other: UnsavedText = { ...base, universeId: 'u2', cards: {} };
    expect(mergeUnsavedText(base, other)).toBe(other);
  });

  it('a card without its own time is judged by the time the window left', () => {
    const noTime: UnsavedText = { ...base, at: 50 };
    expect(cardsToReplay(noTime, () => 49)).toHaveLength(1);
    expect(cardsToReplay(noTime, () => 51)).toHaveLength(0);
  });
});

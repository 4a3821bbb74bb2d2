import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFeedCache, type FeedCache } from './cache';
import { parseFeedHere } from './feedParser';
import { dayKeyOf, shortTimeLabel } from './record';
import { FRESHNESS_MS, PREVIEW_CONNECT, createCalendarStore, type CalendarHost } from './store';
import { NOW, calendar, vevent } from './fixtures/feeds';
import { failPutsTo, freshIndexedDb, readRaw } from '../storage/blobStore/testing';
import { DB_CALENDAR_FEED } from '../storage/keys';
import { IDBFactory } from 'fake-indexeddb';

const feed = (uid: string, title: string) =>
  calendar(vevent([`UID:${uid}`, `SUMMARY:${title}`, 'DTSTART:20260416T090000Z', 'DTEND:20260416T100000Z']));
const OLD = feed('old', 'Old feed');
const NEW = feed('new', 'New feed');

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((ok, ko) => {
    resolve = ok;
    reject = ko;
  });
  return { promise, resolve, reject };
}

/** A host whose answers the test hands out one by one. */
function fakeHost(inHost = true) {
  const fetches: ReturnType<typeof deferred<string>>[] = [];
  const sets: ReturnType<typeof deferred<string>>[] = [];
  const host: CalendarHost & { cleared: number; has: () => Promise<boolean> } = {
    cleared: 0,
    has: () => Promise.resolve(true),
    inHost: () => inHost,
    hasFeed: () => host.has(),
    setFeedUrl: () => {
      const d = deferred<string>();
      sets.push(d);
      return d.promise;
    },
    fetchIcs: () => {
      const d = deferred<string>();
      fetches.push(d);
      return d.promise;
    },
    clearFeed: async () => {
      host.cleared++;
    },
  };
  return { host, fetches, sets };
}

let now = NOW;
let zone = 'A';
const logs: unknown[][] = [];

function setup(inHost = true, cache: FeedCache = createFeedCache()) {
  const { host, fetches, sets } = fakeHost(inHost);
  const store = createCalendarStore({
    host,
    cache,
    parse: parseFeedHere,
    now: () => now,
    log: (...args) => logs.push(args),
    zoneSignature: () => zone,
    startTicking: () => () => {},
  });
  return { store, host, fetches, sets, cache };
}

const settle = () => new Promise((r) => setTimeout(r, 0));
const titles = (events: readonly { title: string }[]) => events.map((e) => e.title);
const cached = async () => (await readRaw(DB_CALENDAR_FEED, 'feeds')).default as { events: { title: string }[] } | undefined;

beforeEach(() => {
  freshIndexedDb();
  now = NOW;
  zone = 'A';
  logs.length = 0;
});
afterEach(() => vi.restoreAllMocks());

describe('initialisation', () => {
  it.each([
    ['in the browser preview', false, () => Promise.resolve(true)],
    ['without a stored feed', true, () => Promise.resolve(false)],
    ['when the keychain refuses', true, () => Promise.reject(new Error('locked'))],
  ])('%s the store ends disconnected', async (_name, inHost, has) => {
    const { store, host, fetches } = setup(inHost);
    host.has = has;
    store.init();
    await settle();
    expect(store.getState()).toMatchObject({ connected: false, events: [], refreshing: false });
    expect(fetches).toHaveLength(0);
  });

  it('shows cached events at once, then refreshes a stale cache', async () => {
    await createFeedCache().write({ events: await parseFeedHere(OLD, NOW), fetchedAt: NOW - FRESHNESS_MS - 1 });
    const { store, fetches } = setup();
    store.init();
    await vi.waitFor(() => expect(store.getState().connected).toBe(true));
    expect(titles(store.getState().events)).toEqual(['Old feed']);
    expect(store.getState().refreshing).toBe(true);
    fetches[0].resolve(NEW);
    await vi.waitFor(() => expect(store.getState().refreshing).toBe(false));
    expect(titles(store.getState().events)).toEqual(['New feed']);
    expect(titles(store.getState().eventsByDay.get(store.getState().events[0].dayKey)!)).toEqual(['New feed']);
  });

  it.each([
    ['a fresh fetch', NOW - 60_000, 0],
    ['a fetch time in the future', NOW + 3_600_000, 1],
  ])('with %s the first refresh downloads %i times', async (_name, fetchedAt, downloads) => {
    await createFeedCache().write({ events: [], fetchedAt });
    const { store, fetches } = setup();
    store.init();
    await vi.waitFor(() => expect(store.getState().connected).toBe(true));
    await settle();
    expect(fetches).toHaveLength(downloads);
  });
});

describe('races between downloads, connect and disconnect', () => {
  it('a refresh that ends after a disconnect changes nothing and writes no cache', async () => {
    const { store, fetches } = setup();
    const refresh = store.refresh(true);
    await store.disconnect();
    fetches[0].resolve(OLD);
    await refresh;
    await settle();
    expect(store.getState()).toMatchObject({ connected: false, events: [], fetchedAt: null });
    expect(await cached()).toBeUndefined();
  });

  it('a refresh that ends after a newer connect leaves only the new feed', async () => {
    const { store, fetches, sets } = setup();
    const refresh = store.refresh(true);
    const connect = store.connect('https://example.org/new.ics');
    sets[0].resolve(NEW);
    await connect;
    fetches[0].resolve(OLD);
    await refresh;
    await settle();
    expect(titles(store.getState().events)).toEqual(['New feed']);
    expect(store.getState().refreshing).toBe(false);
    expect(titles((await cached())!.events)).toEqual(['New feed']);
  });

  it('a connect that ends after a disconnect clears the address the host stored meanwhile', async () => {
    const { store, host, sets } = setup();
    const connect = store.connect('https://example.org/a.ics');
    await store.disconnect();
    expect(host.cleared).toBe(1);
    sets[0].resolve(OLD);
    await connect;
    expect(host.cleared).toBe(2);
    expect(store.getState()).toMatchObject({ connected: false, events: [] });
  });

  it('two refreshes back to back start one download', async () => {
    const { store, fetches } = setup();
    void store.refresh(true);
    void store.refresh(true);
    expect(fetches).toHaveLength(1);
  });
});

describe('failures', () => {
  it('a failed refresh keeps the events and sets the error; the next success clears it', async () => {
    const { store, fetches, sets } = setup();
    const c = store.connect('https://example.org/a.ics');
    sets[0].resolve(OLD);
    await c;
    const failed = store.refresh(true);
    fetches[0].reject(new Error("Couldn't reach the calendar server."));
    await failed;
    expect(store.getState()).toMatchObject({ connected: true, error: "Couldn't reach the calendar server.", refreshing: false });
    expect(titles(store.getState().events)).toEqual(['Old feed']);
    const ok = store.refresh(true);
    fetches[1].resolve(NEW);
    await ok;
    expect(store.getState()).toMatchObject({ error: null });
    expect(titles(store.getState().events)).toEqual(['New feed']);
  });

  it('a failed connect reports the host text and keeps the earlier state', async () => {
    const { store, sets } = setup();
    const c = store.connect('nonsense');
    sets[0].reject(new Error('That calendar address looks incomplete.'));
    await expect(c).rejects.toThrow('That calendar address looks incomplete.');
    expect(store.getState()).toMatchObject({ connected: null, refreshing: false, error: 'That calendar address looks incomplete.' });
  });

  it('in the preview a connect fails with its message and sets the error, so the page stops waiting', async () => {
    const { store } = setup(false);
    const seen: (string | null)[] = [];
    store.subscribe(() => seen.push(store.getState().error));
    await expect(store.connect('https://example.org/a.ics')).rejects.toThrow(PREVIEW_CONNECT);
    expect(seen).toEqual([PREVIEW_CONNECT]);
  });

  it.each([
    ['opening the database', () => vi.spyOn(IDBFactory.prototype, 'open').mockImplementation(() => { throw new DOMException('denied', 'SecurityError'); }), 'Old feed'],
    ['reading the record', () => vi.spyOn(IDBObjectStore.prototype, 'get').mockImplementation(() => { throw new DOMException('gone', 'UnknownError'); }), 'New feed'],
    ['starting a transaction', () => vi.spyOn(IDBDatabase.prototype, 'transaction').mockImplementation(() => { throw new DOMException('closing', 'InvalidStateError'); }), 'Old feed'],
  ] as const)('a cache failing at %s: the store starts without cached events and still downloads', async (_name, fail, cachedAfter) => {
    await createFeedCache().write({ events: await parseFeedHere(OLD, NOW), fetchedAt: NOW });
    fail();
    const { store, fetches } = setup();
    store.init();
    await vi.waitFor(() => expect(store.getState().connected).toBe(true));
    expect(store.getState().events).toEqual([]);
    await vi.waitFor(() => expect(fetches).toHaveLength(1));
    fetches[0].resolve(NEW);
    await vi.waitFor(() => expect(titles(store.getState().events)).toEqual(['New feed']));
    expect(store.getState().error).toBeNull();
    await settle();
    vi.restoreAllMocks();
    // Where only the read failed, the new download could still be written.
    await vi.waitFor(async () => expect(titles((await cached())!.events)).toEqual([cachedAfter]));
  });

  it('a full disk at the cache write keeps the events in memory and the old cache intact', async () => {
    const { store, sets, fetches } = setup();
    const c = store.connect('https://example.org/a.ics');
    sets[0].resolve(OLD);
    await c;
    await vi.waitFor(async () => expect(titles((await cached())!.events)).toEqual(['Old feed']));
    const undo = failPutsTo('feeds');
    const r = store.refresh(true);
    fetches[0].resolve(NEW);
    await r;
    await settle();
    undo();
    expect(store.getState()).toMatchObject({ error: null });
    expect(titles(store.getState().events)).toEqual(['New feed']);
    expect(titles((await cached())!.events)).toEqual(['Old feed']);
  });
});

describe('reading back', () => {
  it('repairs cached records field by field', async () => {
    const start = Date.UTC(2026, 3, 16, 9);
    const good = { id: 'x:1', title: 'Fine', dayKey: dayKeyOf(start), startTs: start, allDay: false, timeLabel: '9:00', endTs: null };
    await createFeedCache().write({ events: [], fetchedAt: 0 });
    const db = await new Promise<IDBDatabase>((ok) => {
      const r = indexedDB.open(DB_CALENDAR_FEED);
      r.onsuccess = () => ok(r.result);
    });
    const tx = db.transaction('feeds', 'readwrite');
    tx.objectStore('feeds').put(
      {
        fetchedAt: 'yesterday',
        events: [
          { ...good, dayKey: '1999-01-01', timeLabel: 'noon', title: ' A\u0000\u0007 b ', color: 'red;x:y', location: 7 },
          { ...good, title: 'Repeated id' },
          'junk',
          { ...good, id: 'y', startTs: 'soon' },
          { id: 'z', allDay: true, dayKey: '2026-02-30', startTs: 'x' },
          { id: 'w', allDay: true, dayKey: '2026-04-20', startTs: 12, title: '' },
        ],
      },
      'default',
    );
    await new Promise((ok) => (tx.oncomplete = ok));
    db.close();
    const back = await createFeedCache().read();
    expect(back).toEqual({
      fetchedAt: null,
      events: [
        { ...good, title: 'A b', timeLabel: shortTimeLabel(start) },
        {
          id: 'w',
          title: '(untitled)',
          dayKey: '2026-04-20',
          startTs: new Date(2026, 3, 20).getTime(),
          allDay: true,
          timeLabel: null,
          endTs: null,
        },
      ].sort((a, b) => (a.dayKey < b.dayKey ? -1 : 1)),
    });
  });

  it('a zone change recomputes day keys and labels from the start instants', async () => {
    const { store, sets } = setup();
    const late = calendar(vevent(['UID:l', 'SUMMARY:Late', 'DTSTART:20260416T230000Z']));
    const c = store.connect('https://example.org/a.ics');
    sets[0].resolve(late);
    await c;
    const saved = process.env.TZ;
    try {
      process.env.TZ = 'Pacific/Kiritimati';
      zone = 'B';
      store.check();
      const [e] = store.getState().events;
      expect(e.dayKey).toBe('2026-04-17');
      expect(e.timeLabel).toBe('1:00p');
      expect([...store.getState().eventsByDay.keys()]).toEqual(['2026-04-17']);
    } finally {
      process.env.TZ = saved;
    }
  });
});

// The calendar event store: one per document. It asks the host for the feed,
// parses it, keeps the last good list in the cache and tells observers.
// Every connect and disconnect starts a new generation; work that finishes
// after a newer generation began changes nothing.

import type { FeedCache } from './cache';
import type { FeedParse } from './feedParser';
import { repairRecords, type CalendarEventRecord } from './record';

export interface CalendarFeedState {
  connected: boolean | null;
  events: readonly CalendarEventRecord[];
  eventsByDay: ReadonlyMap<string, readonly CalendarEventRecord[]>;
  fetchedAt: number | null;
  refreshing: boolean;
  error: string | null;
}

export interface CalendarHost {
  inHost(): boolean;
  hasFeed(): Promise<boolean>;
  setFeedUrl(url: string): Promise<string>;
  fetchIcs(): Promise<string>;
  clearFeed(): Promise<void>;
}

export interface CalendarStoreDeps {
  host: CalendarHost;
  cache: FeedCache;
  parse: FeedParse;
  now(): number;
  log(message: string, detail?: unknown): void;
  /** Something that changes when the local zone or its offset does. */
  zoneSignature(): string;
  /** Starts the periodic and wake-up checks; answers a stop function. */
  startTicking(check: () => void): () => void;
}

export interface CalendarStore {
  init(): void;
  connect(url: string): Promise<void>;
  disconnect(): Promise<void>;
  refresh(force: boolean): Promise<void>;
  /** Re-derives day keys and labels when the zone changed, and refreshes when stale. */
  check(): void;
  getState(): CalendarFeedState;
  subscribe(listener: () => void): () => void;
}

export const FRESHNESS_MS = 15 * 60_000;
export const PREVIEW_CONNECT = 'Connecting a live calendar works in the desktop app. (This is the browser preview.)';

const message = (err: unknown): string => (err instanceof Error ? err.message : String(err));

function byDay(events: readonly CalendarEventRecord[]): Map<string, CalendarEventRecord[]> {
  const map = new Map<string, CalendarEventRecord[]>();
  for (const e of events) {
    const list = map.get(e.dayKey);
    if (list) list.push(e);
    else map.set(e.dayKey, [e]);
  }
  return map;
}

export const INITIAL_STATE: CalendarFeedState = Object.freeze({
  connected: null,
  events: Object.freeze([]) as readonly CalendarEventRecord[],
  eventsByDay: new Map(),
  fetchedAt: null,
  refreshing: false,
  error: null,
});

export function createCalendarStore(deps: CalendarStoreDeps): CalendarStore {
  let state: CalendarFeedState = INITIAL_STATE;
  const listeners = new Set<() => void>();
  let started = false;
  let generation = 0;
  let lastAction: 'connect' | 'disconnect' | null = null;
  const lastActionIs = (a: 'connect' | 'disconnect'): boolean => lastAction === a;
  let zone = deps.zoneSignature();
  let stopTicking: (() => void) | null = null;
  // Cache operations run one after another, so a write queued before a clear never lands after it.
  let cacheQueue: Promise<void> = Promise.resolve();

  const set = (patch: Partial<Omit<CalendarFeedState, 'eventsByDay'>>): void => {
    const next: CalendarFeedState = { ...state, ...patch };
    if (patch.events) next.eventsByDay = byDay(patch.events);
    state = next;
    for (const listener of [...listeners]) {
      try {
        listener();
      } catch (err) {
        deps.log('[calendarFeed] a subscriber failed:', err);
      }
    }
  };

  const queueCache = (op: () => Promise<void>): Promise<void> => {
    cacheQueue = cacheQueue.then(op).catch(() => {
      // Cache failures never surface: the events stay in memory.
    });
    return cacheQueue;
  };

  const writeCache = (gen: number, events: CalendarEventRecord[], fetchedAt: number): void => {
    void queueCache(async () => {
      if (gen !== generation) return;
      await deps.cache.write({ events, fetchedAt });
    });
  };

  const isFresh = (fetchedAt: number | null): boolean => {
    if (fetchedAt === null) return false;
    const age = deps.now() - fetchedAt;
    // A fetch time in the future means the clock moved back: treat as stale.
    return age >= 0 && age < FRESHNESS_MS;
  };

  const ensureTicking = (): void => {
    stopTicking ??= deps.startTicking(() => store.check());
  };

  const store: CalendarStore = {
    getState: () => state,

    subscribe(listener) {
      const wrapped = (): void => listener();
      listeners.add(wrapped);
      return () => listeners.delete(wrapped);
    },

    init() {
      if (started) return;
      started = true;
      const gen = generation;
      if (!deps.host.inHost()) {
        set({ connected: false });
        return;
      }
      void (async () => {
        try {
          const has = await deps.host.hasFeed();
          if (gen !== generation) return;
          if (!has) {
            set({ connected: false });
            return;
          }
          const cached = await deps.cache.read().catch(() => null);
          if (gen !== generation) return;
          set({ connected: true, events: cached?.events ?? [], fetchedAt: cached?.fetchedAt ?? null });
          ensureTicking();
          await store.refresh(false);
        } catch (err) {
          deps.log('[calendarFeed] init failed:', err);
          if (gen === generation) set({ connected: false });
        }
      })();
    },

    async connect(url) {
      if (!deps.host.inHost()) {
        // The page waits for a change before it gives up "Connecting…".
        set({ refreshing: false, error: PREVIEW_CONNECT });
        throw new Error(PREVIEW_CONNECT);
      }
      const gen = ++generation;
      lastAction = 'connect';
      started = true;
      set({ refreshing: true, error: null });
      let events: CalendarEventRecord[];
      try {
        const text = await deps.host.setFeedUrl(url);
        events = await deps.parse(text, deps.now());
      } catch (err) {
        if (gen === generation) set({ refreshing: false, error: message(err) });
        throw err instanceof Error ? err : new Error(message(err));
      }
      if (gen !== generation) {
        // The host stored the address after a newer disconnect: the user's last word wins.
        if (lastActionIs('disconnect')) {
          await deps.host.clearFeed().catch((err: unknown) => deps.log('[calendarFeed] clear feed failed:', err));
        }
        return;
      }
      const fetchedAt = deps.now();
      writeCache(gen, events, fetchedAt);
      set({ connected: true, events, fetchedAt, refreshing: false, error: null });
      ensureTicking();
    },

    async disconnect() {
      const gen = ++generation;
      lastAction = 'disconnect';
      if (deps.host.inHost()) {
        try {
          await deps.host.clearFeed();
        } catch (err) {
          deps.log('[calendarFeed] clear feed failed:', err);
        }
      }
      await queueCache(() => deps.cache.clear());
      if (gen !== generation) return;
      set({ connected: false, events: [], fetchedAt: null, refreshing: false, error: null });
    },

    async refresh(force) {
      if (state.refreshing) return;
      if (!force && isFresh(state.fetchedAt)) return;
      if (!deps.host.inHost()) return;
      const gen = generation;
      set({ refreshing: true, error: null });
      let events: CalendarEventRecord[];
      try {
        const text = await deps.host.fetchIcs();
        if (gen !== generation) return;
        events = await deps.parse(text, deps.now());
      } catch (err) {
        if (gen === generation) set({ refreshing: false, error: message(err) });
        return;
      }
      if (gen !== generation) return;
      const fetchedAt = deps.now();
      writeCache(gen, events, fetchedAt);
      set({ events, fetchedAt, refreshing: false, error: null });
    },

    check() {
      const current = deps.zoneSignature();
      if (current !== zone) {
        zone = current;
        set({ events: repairRecords(state.events) });
      }
      if (state.connected === true) void store.refresh(false);
    },
  };
  return store;
}

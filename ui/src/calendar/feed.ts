// The main window's calendar event store and its React hook.

import { useEffect, useSyncExternalStore } from 'react';
import { isHost } from '../host';
import { clearCalendarFeed, fetchCalendarIcs, hasCalendarFeed, setCalendarFeedUrl } from '../host/calendarFeed';
import { createFeedCache } from './cache';
import { defaultFeedParse } from './feedParser';
import { FRESHNESS_MS, createCalendarStore, type CalendarFeedState, type CalendarStore } from './store';

function zoneSignature(): string {
  const now = new Date();
  return `${Intl.DateTimeFormat().resolvedOptions().timeZone}|${now.getTimezoneOffset()}`;
}

/** Every 15 minutes, and when the window wakes or regains focus. */
function startTicking(check: () => void): () => void {
  const timer = setInterval(check, FRESHNESS_MS);
  const onVisible = (): void => {
    if (document.visibilityState === 'visible') check();
  };
  window.addEventListener('focus', check);
  document.addEventListener('visibilitychange', onVisible);
  return () => {
    clearInterval(timer);
    window.removeEventListener('focus', check);
    document.removeEventListener('visibilitychange', onVisible);
  };
}

let instance: CalendarStore | null = null;
function store(): CalendarStore {
  instance ??= createCalendarStore({
    host: {
      inHost: isHost,
      hasFeed: hasCalendarFeed,
      setFeedUrl: setCalendarFeedUrl,
      fetchIcs: fetchCalendarIcs,
      clearFeed: clearCalendarFeed,
    },
    cache: createFeedCache(),
    parse: defaultFeedParse(),
    now: () => Date.now(),
    log: (message, detail) => console.warn(message, detail),
    zoneSignature,
    startTicking,
  });
  return instance;
}

/** Puts another store in place before anything reads the calendar (test pages with a fake feed). */
export function setCalendarStore(replacement: CalendarStore): void {
  instance = replacement;
}

export const initCalendarFeed = (): void => store().init();
export const connectCalendarFeed = (url: string): Promise<void> => store().connect(url);
export const disconnectCalendarFeed = (): Promise<void> => store().disconnect();
export const refreshCalendarFeed = (force = false): Promise<void> => store().refresh(force);
export const getCalendarFeedState = (): CalendarFeedState => store().getState();
export const subscribeCalendarFeed = (listener: () => void): (() => void) => store().subscribe(listener);

/** Observes the store; starts it whenever `active` becomes true. */
export function useCalendarFeed(active: boolean): CalendarFeedState {
  useEffect(() => {
    if (active) initCalendarFeed();
  }, [active]);
  return useSyncExternalStore(subscribeCalendarFeed, getCalendarFeedState);
}

export type { CalendarFeedState } from './store';
export type { CalendarEventRecord } from './record';
export { eventTimeText } from './record';

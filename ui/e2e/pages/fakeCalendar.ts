// A calendar event store with a fake host for flows that need a connected feed.

import { setCalendarStore } from '../../src/calendar/feed';
import { repairRecords } from '../../src/calendar/record';
import { createCalendarStore } from '../../src/calendar/store';

declare global {
  interface Window {
    __calendarEvents?: unknown[];
    __calendarGate?: Promise<void>;
  }
}

export function installFakeCalendar(): void {
  setCalendarStore(
    createCalendarStore({
      host: {
        inHost: () => true,
        hasFeed: async () => {
          await window.__calendarGate;
          return true;
        },
        setFeedUrl: async () => JSON.stringify(window.__calendarEvents ?? []),
        fetchIcs: async () => JSON.stringify(window.__calendarEvents ?? []),
        clearFeed: async () => {},
      },
      cache: { read: async () => null, write: async () => {}, clear: async () => {} },
      parse: async (text) => repairRecords(JSON.parse(text)),
      now: () => Date.now(),
      log: (message, detail) => console.warn(message, detail),
      zoneSignature: () => 'fixed',
      startTicking: () => () => {},
    }),
  );
}

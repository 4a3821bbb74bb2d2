// The Today channel's messages, checked on arrival by both sides.

import { repairRecords, type CalendarEventRecord } from './record';

export type TodayRequest =
  | { type: 'request' }
  | { type: 'refresh' }
  | { type: 'open-link-help' }
  | { type: 'connect'; url: string };

export interface TodayEventsMessage {
  type: 'events';
  events: CalendarEventRecord[];
  fetchedAt: number | null;
  connected: boolean | null;
  refreshing: boolean;
  error: string | null;
}

/** Longer than any real feed address; keeps a hostile message from reaching the host. */
const URL_LIMIT = 8192;
const ERROR_LIMIT = 2000;

const isRecord = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

/** A page's message as the main window accepts it, or null. */
export function readTodayRequest(data: unknown): TodayRequest | null {
  if (!isRecord(data)) return null;
  switch (data.type) {
    case 'request':
    case 'refresh':
    case 'open-link-help':
      return { type: data.type };
    case 'connect': {
      if (typeof data.url !== 'string' || data.url.length > URL_LIMIT) return null;
      const url = data.url.trim();
      return url === '' ? null : { type: 'connect', url };
    }
    default:
      return null;
  }
}

/** The main window's state message as the page accepts it: every field checked, records repaired. */
export function readEventsMessage(data: unknown): TodayEventsMessage | null {
  if (!isRecord(data) || data.type !== 'events') return null;
  const fetchedAt = typeof data.fetchedAt === 'number' && Number.isFinite(data.fetchedAt) ? data.fetchedAt : null;
  const connected = data.connected === true ? true : data.connected === false ? false : null;
  const error = typeof data.error === 'string' && data.error !== '' ? data.error.slice(0, ERROR_LIMIT) : null;
  return {
    type: 'events',
    events: repairRecords(data.events),
    fetchedAt,
    connected,
    refreshing: data.refreshing === true,
    error,
  };
}

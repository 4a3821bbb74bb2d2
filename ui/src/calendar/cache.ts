// The last good event list, kept so the calendar shows at once after a
// restart and works offline. Failures surface as rejections; the store
// ignores them.

import { openDatabase, requestToPromise, transactionDone } from '../storage/facilities/idb';
import { DB_CALENDAR_FEED } from '../storage/keys';
import { repairRecords, type CalendarEventRecord } from './record';

const STORE = 'feeds';
const KEY = 'default';

export interface CachedFeed {
  events: CalendarEventRecord[];
  fetchedAt: number | null;
}

export interface FeedCache {
  read(): Promise<CachedFeed | null>;
  write(value: CachedFeed): Promise<void>;
  clear(): Promise<void>;
}

export function createFeedCache(): FeedCache {
  let connection: Promise<IDBDatabase> | null = null;
  const db = (): Promise<IDBDatabase> => {
    connection ??= openDatabase(DB_CALENDAR_FEED, 1, {
      upgrade(database) {
        if (!database.objectStoreNames.contains(STORE)) database.createObjectStore(STORE);
      },
    }).then(
      (opened) => {
        // A connection closed from elsewhere (deletion, upgrade) is reopened on next use.
        opened.addEventListener('close', () => (connection = null));
        const close = opened.close.bind(opened);
        opened.onversionchange = () => {
          connection = null;
          close();
        };
        return opened;
      },
      (err: unknown) => {
        connection = null;
        throw err;
      },
    );
    return connection;
  };

  return {
    async read() {
      const tx = (await db()).transaction(STORE, 'readonly');
      const value: unknown = await requestToPromise(tx.objectStore(STORE).get(KEY));
      if (!value || typeof value !== 'object' || !Array.isArray((value as { events?: unknown }).events)) return null;
      const v = value as { events: unknown[]; fetchedAt?: unknown };
      const fetchedAt = typeof v.fetchedAt === 'number' && Number.isFinite(v.fetchedAt) ? v.fetchedAt : null;
      return { events: repairRecords(v.events), fetchedAt };
    },
    async write(value) {
      const tx = (await db()).transaction(STORE, 'readwrite');
      tx.objectStore(STORE).put({ events: value.events, fetchedAt: value.fetchedAt }, KEY);
      await transactionDone(tx);
    },
    async clear() {
      const tx = (await db()).transaction(STORE, 'readwrite');
      tx.objectStore(STORE).delete(KEY);
      await transactionDone(tx);
    },
  };
}

// Runs the feed parser in a worker under a watchdog. A rule that never
// finishes expanding (the library has such rules) costs one restart without
// that event, not a frozen app.

import type { WorkerReply, WorkerRequest } from './parseProtocol';
import type { CalendarEventRecord } from './record';

export interface WorkerLike {
  postMessage(message: WorkerRequest): void;
  terminate(): void;
  onmessage: ((e: { data: WorkerReply }) => void) | null;
  onerror: ((e: unknown) => void) | null;
}

export interface ParserLimits {
  /** Reading the text and its zones, before any event is expanded. */
  readMs: number;
  /** One recurring event's expansion. */
  eventMs: number;
  /** Everything, restarts included. */
  totalMs: number;
  /** Events left out before giving up. */
  maxSkips: number;
}

export const DEFAULT_LIMITS: ParserLimits = { readMs: 20_000, eventMs: 3_000, totalMs: 60_000, maxSkips: 8 };

export const TOO_SLOW = 'The calendar feed took too long to read.';

export interface FeedParserDeps {
  spawn(): WorkerLike;
  limits?: ParserLimits;
  log?(message: string, detail?: unknown): void;
}

export type FeedParse = (text: string, now: number) => Promise<CalendarEventRecord[]>;

export function createWorkerFeedParser(deps: FeedParserDeps): FeedParse {
  const limits = deps.limits ?? DEFAULT_LIMITS;
  const log = deps.log ?? ((m: string, d?: unknown) => console.warn(m, d));

  return (text, now) =>
    new Promise((resolve, reject) => {
      const skip = new Set<number>();
      const started = Date.now();
      let worker: WorkerLike | null = null;
      let watchdog: ReturnType<typeof setTimeout> | undefined;
      let current = -1;

      const stop = (): void => {
        clearTimeout(watchdog);
        if (worker) {
          worker.onmessage = null;
          worker.onerror = null;
          worker.terminate();
          worker = null;
        }
      };
      const fail = (error: Error): void => {
        stop();
        reject(error);
      };
      const arm = (ms: number): void => {
        clearTimeout(watchdog);
        const left = limits.totalMs - (Date.now() - started);
        watchdog = setTimeout(onTimeout, Math.max(0, Math.min(ms, left)));
      };
      const onTimeout = (): void => {
        const overall = Date.now() - started >= limits.totalMs;
        if (current < 0 || overall || skip.size >= limits.maxSkips) {
          fail(new Error(TOO_SLOW));
          return;
        }
        log('[calendarFeed] an event did not finish expanding; reading the feed again without it:', current);
        skip.add(current);
        stop();
        attempt();
      };
      const attempt = (): void => {
        current = -1;
        try {
          worker = deps.spawn();
        } catch (err) {
          fail(err instanceof Error ? err : new Error(String(err)));
          return;
        }
        worker.onmessage = (e) => {
          const reply = e.data;
          if (!reply || typeof reply !== 'object') return;
          switch (reply.type) {
            case 'read':
              arm(limits.eventMs);
              break;
            case 'expand':
              current = reply.index;
              arm(limits.eventMs);
              break;
            case 'done':
              stop();
              resolve(Array.isArray(reply.records) ? reply.records : []);
              break;
            case 'failed':
              fail(new Error(reply.message));
              break;
          }
        };
        worker.onerror = (e) => {
          const message = e && typeof e === 'object' && 'message' in e ? String((e as { message: unknown }).message) : '';
          fail(new Error(message || 'The calendar parser stopped.'));
        };
        arm(limits.readMs);
        worker.postMessage({ text, now, skip: [...skip] });
      };
      attempt();
    });
}

/** Same answer without a worker: for places that have none. No watchdog is possible there. */
export const parseFeedHere: FeedParse = async (text, now) => (await import('./parseFeed')).parseFeed(text, now);

function spawnBrowserWorker(): WorkerLike {
  return new Worker(new URL('./parse.worker.ts', import.meta.url), { type: 'module' }) as unknown as WorkerLike;
}

/** The parser the app uses: a watched worker wherever workers exist. */
export function defaultFeedParse(): FeedParse {
  if (typeof Worker === 'undefined') return parseFeedHere;
  return createWorkerFeedParser({ spawn: spawnBrowserWorker });
}

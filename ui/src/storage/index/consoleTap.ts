// The console ring behind the problem report: every error and warning this
// document logs (and every uncaught error or rejection) is kept, scrubbed of
// user names, in the last 100 entries under `lum-diagnostics-log`.

import { kvGet, kvSet } from '../facilities/kv';
import { KEY_DIAGNOSTICS_LOG } from '../keys';

export type ConsoleLevel = 'error' | 'warn' | 'uncaught' | 'rejection';

export interface ConsoleEntry {
  ts: number;
  level: ConsoleLevel;
  message: string;
}

const LEVELS: readonly ConsoleLevel[] = ['error', 'warn', 'uncaught', 'rejection'];

export const CONSOLE_RING_MAX = 100;
export const CONSOLE_RING_MAX_CHARS = 50_000;
const MESSAGE_MAX = 500;

// A home folder's user name ends at white space, a quote, an apostrophe, a
// closing parenthesis or bracket, or a slash. Linux home folders are treated
// like macOS ones.
const HOME = /\/(?:Users|home)\/[^\s"')\]/]*/g;

export function scrubMessage(text: string): string {
  const scrubbed = text.replace(HOME, '~');
  return scrubbed.length > MESSAGE_MAX ? scrubbed.slice(0, MESSAGE_MAX) + '…' : scrubbed;
}

export function formatLogArg(arg: unknown): string {
  if (typeof arg === 'string') return arg;
  if (arg instanceof Error) return `${arg.name}: ${arg.message}`;
  try {
    const json = JSON.stringify(arg);
    if (json !== undefined) return json;
  } catch {
    /* circular or otherwise not JSON: fall through */
  }
  try {
    return String(arg);
  } catch {
    return '[unprintable]';
  }
}

let ring: ConsoleEntry[] = [];
let installed = false;
let appending = false;

function isEntry(v: unknown): v is ConsoleEntry {
  if (typeof v !== 'object' || v === null) return false;
  const e = v as Record<string, unknown>;
  return typeof e.ts === 'number' && typeof e.message === 'string';
}

function loadRing(): ConsoleEntry[] {
  try {
    const parsed: unknown = JSON.parse(kvGet(KEY_DIAGNOSTICS_LOG) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    // The ring may have come inside a bundle from elsewhere: scrub and cap it again.
    return parsed
      .filter(isEntry)
      .slice(-CONSOLE_RING_MAX)
      .map((e) => ({ ts: e.ts, level: LEVELS.includes(e.level) ? e.level : 'warn', message: scrubMessage(e.message) }));
  } catch {
    return [];
  }
}

function persist(): void {
  let kept = ring;
  let text = JSON.stringify(kept);
  while (text.length > CONSOLE_RING_MAX_CHARS && kept.length > 1) {
    kept = kept.slice(1);
    text = JSON.stringify(kept);
  }
  ring = kept;
  kvSet(KEY_DIAGNOSTICS_LOG, text);
}

export function appendConsoleEntry(level: ConsoleLevel, message: string, now: number = Date.now()): void {
  if (appending) return;
  appending = true;
  try {
    ring = [...ring, { ts: now, level, message: scrubMessage(message) }].slice(-CONSOLE_RING_MAX);
    persist();
  } catch {
    /* the tap never disturbs the app */
  } finally {
    appending = false;
  }
}

/** Copies of the entries, oldest first. */
export function getConsoleRing(): ConsoleEntry[] {
  return ring.map((e) => ({ ...e }));
}

export function installConsoleTap(win: Window = window, con: Console = console): void {
  if (installed) return;
  installed = true;
  try {
    ring = loadRing();
    for (const level of ['error', 'warn'] as const) {
      const original = con[level].bind(con);
      con[level] = (...args: unknown[]) => {
        original(...args);
        appendConsoleEntry(level, args.map(formatLogArg).join(' '));
      };
    }
    win.addEventListener('error', (e: ErrorEvent) => {
      const where = e.filename ? ` (${e.filename}:${e.lineno})` : '';
      appendConsoleEntry('uncaught', (e.message || 'uncaught error') + where);
    });
    win.addEventListener('unhandledrejection', (e: PromiseRejectionEvent) => {
      appendConsoleEntry('rejection', formatLogArg(e.reason));
    });
  } catch {
    /* the tap never disturbs the app */
  }
}

/** Forgets the tap's state (tests only; wrapped consoles stay wrapped). */
export function resetConsoleTapForTests(): void {
  ring = [];
  installed = false;
}

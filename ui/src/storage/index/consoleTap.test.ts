import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  CONSOLE_RING_MAX,
  CONSOLE_RING_MAX_CHARS,
  appendConsoleEntry,
  formatLogArg,
  getConsoleRing,
  installConsoleTap,
  resetConsoleTapForTests,
  scrubMessage,
} from './consoleTap';

beforeEach(() => {
  localStorage.clear();
  resetConsoleTapForTests();
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('scrubbing', () => {
  it.each([
    ['/Users/someone/Documents/x', '~/Documents/x'],
    ['open "/Users/ann smith/x"', 'open "~ smith/x"'],
    ["at '/Users/bob'", "at '~'"],
    ['(/Users/carol)', '(~)'],
    ['/home/dave/.local/share', '~/.local/share'],
    ['no paths here', 'no paths here'],
  ])('%s → %s', (input, output) => {
    expect(scrubMessage(input)).toBe(output);
  });

  it('cuts long messages to 500 characters and an ellipsis', () => {
    expect(scrubMessage('x'.repeat(600))).toBe('x'.repeat(500) + '…');
  });
});

describe('formatting arguments', () => {
  const circular: Record<string, unknown> = {};
  circular.self = circular;
  it.each([
    ['text', 'text'],
    [new TypeError('bad'), 'TypeError: bad'],
    [{ a: 1 }, '{"a":1}'],
    [undefined, 'undefined'],
    [circular, '[object Object]'],
  ])('%o → %s', (arg, text) => {
    expect(formatLogArg(arg)).toBe(text);
  });
});

describe('the console ring', () => {
  it('records warnings and errors, scrubbed, and keeps printing them', () => {
    const printed = vi.fn();
    const con = { ...console, warn: printed, error: printed } as Console;
    installConsoleTap(window, con);
    con.warn('[x] failed at', '/Users/me/file', new Error('boom'));
    con.error('second');
    expect(printed).toHaveBeenCalledTimes(2);
    expect(getConsoleRing().map(({ level, message }) => ({ level, message }))).toEqual([
      { level: 'warn', message: '[x] failed at ~/file Error: boom' },
      { level: 'error', message: 'second' },
    ]);
    expect(JSON.parse(localStorage.getItem('lum-diagnostics-log') ?? '[]')).toHaveLength(2);
  });

  it('loads what earlier pages kept and stays within 100 entries and 50,000 characters', () => {
    localStorage.setItem('lum-diagnostics-log', JSON.stringify([{ ts: 1, level: 'warn', message: 'old' }, { bad: true }]));
    installConsoleTap(window, { ...console, warn: () => {}, error: () => {} } as Console);
    expect(getConsoleRing().map((e) => e.message)).toEqual(['old']);
    for (let i = 0; i < 150; i++) appendConsoleEntry('error', `entry ${i} ${'y'.repeat(450)}`, i);
    const stored = localStorage.getItem('lum-diagnostics-log') ?? '';
    expect(stored.length).toBeLessThanOrEqual(CONSOLE_RING_MAX_CHARS);
    const ring = getConsoleRing();
    expect(ring.length).toBeLessThanOrEqual(CONSOLE_RING_MAX);
    expect(ring[ring.length - 1].message).toMatch(/^entry 149 /);
  });
});

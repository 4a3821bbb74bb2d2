// Our occurrences against an independent iCalendar implementation (Debian's
// python3-icalendar and python3-recurring-ical-events), in the same zone.
import { spawnSync } from 'node:child_process';
import { resolve } from 'node:path';
import { expect, it } from 'vitest';
import { parseFeed } from './parseFeed';
import { feedWindow } from './feedWindow';
import { dayKeyOf } from './record';
import { CROSS_CHECK, NOW } from './fixtures/feeds';

const PYTHON = '/usr/bin/python3';
const SCRIPT = resolve(import.meta.dirname, '../../tests/calendar/occurrences.py');

function ours(text: string): [string, number | string][] {
  const seen = new Map<string, [string, number | string]>();
  for (const r of parseFeed(text, NOW)) {
    const parts = r.id.split(':');
    // All-day records are one per day; the series occurrence is their first day.
    const entry: [string, number | string] = r.allDay
      ? [parts[0], dayKeyOf(Number(parts[1]))]
      : [parts[0], r.startTs];
    seen.set(JSON.stringify(entry), entry);
  }
  return [...seen.values()].sort((a, b) => (a[0] + String(a[1]) < b[0] + String(b[1]) ? -1 : 1));
}

it('occurrences match the independent implementation on every fixture', () => {
  const window = feedWindow(NOW);
  const run = spawnSync(PYTHON, [SCRIPT], {
    input: JSON.stringify({ feeds: CROSS_CHECK, start: window.start, end: window.end }),
    encoding: 'utf8',
    env: { ...process.env, TZ: process.env.TZ },
    timeout: 60_000,
  });
  expect(run.error, 'install python3-icalendar and python3-recurring-ical-events (scripts/install-deps)').toBeUndefined();
  expect(run.stderr).toBe('');
  const theirs = JSON.parse(run.stdout) as Record<string, [string, number | string][]>;
  for (const [name, text] of Object.entries(CROSS_CHECK)) {
    expect(theirs[name].length, name).toBeGreaterThan(0);
    expect(ours(text), name).toEqual(theirs[name].sort((a, b) => (a[0] + String(a[1]) < b[0] + String(b[1]) ? -1 : 1)));
  }
});

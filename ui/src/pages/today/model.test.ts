import { describe, expect, it } from 'vitest';
import type { CalendarEventRecord } from '../../calendar/record';
import {
  clockText,
  dayView,
  firstSentence,
  fitText,
  nowTarget,
  petalHour,
  petalOf,
  statusOf,
  turnTowards,
  LOADING,
} from './model';

const DAY = '2026-04-16';
const at = (h: number, m = 0, day = 16) => new Date(2026, 3, day, h, m).getTime();
function timed(title: string, start: number, end: number | null): CalendarEventRecord {
  return { id: `${title}:${start}`, title, dayKey: DAY, startTs: start, allDay: false, timeLabel: '', endTs: end };
}
const owned = (records: CalendarEventRecord[]) =>
  dayView(records, DAY)
    .hours.map((e, h) => (e ? `${h}:${e.summary}` : null))
    .filter(Boolean);

describe('hour map', () => {
  it.each([
    ['9:00 to 10:30 titles 9 and 10', [timed('A', at(9), at(10, 30))], ['9:A', '10:A']],
    ['9:00 to 10:00 titles only 9', [timed('A', at(9), at(10))], ['9:A']],
    ['23:00 to 01:00 fills 23 only', [timed('A', at(23), at(1, 0, 17))], ['23:A']],
    ['9:00 to 9:00 titles nothing', [timed('A', at(9), at(9))], []],
    ['9:30 to 9:30 titles 9', [timed('A', at(9, 30), at(9, 30))], ['9:A']],
    ['no end lasts an hour', [timed('A', at(14, 30), null)], ['14:A', '15:A']],
    ['the later start owns a shared hour', [timed('B', at(9, 30), at(10)), timed('A', at(9), at(10))], ['9:B']],
    ['21:00 to 22:00 the next day runs to the end of the day', [timed('A', at(21), at(22, 0, 17))], ['21:A', '22:A', '23:A']],
  ])('%s', (_name, records, expected) => {
    expect(owned(records)).toEqual(expected);
  });

  it('keeps all-day titles apart, in record order, and ignores other days', () => {
    const allDay = (title: string, dayKey = DAY): CalendarEventRecord => ({
      id: title,
      title,
      dayKey,
      startTs: at(0),
      allDay: true,
      timeLabel: null,
      endTs: null,
    });
    const view = dayView([allDay('B'), allDay(''), allDay('Other', '2026-04-17'), timed('T', at(9), null)], DAY);
    expect(view.allDay).toEqual(['B', '(no title)']);
  });
});

describe('dial arithmetic', () => {
  it.each([
    ['am', 12, 0],
    ['am', 9, 9],
    ['pm', 12, 12],
    ['pm', 11, 23],
  ] as const)('%s petal %i is hour %i', (dial, h, hour) => {
    expect(petalHour(dial, h)).toBe(hour);
    expect(petalOf(hour)).toEqual({ dial, h });
  });

  it.each([
    [0, 330, -30],
    [330, 0, 360],
    [350, 30, 390],
    [720, 90, 810],
    [15, 195, -165],
  ])('from %i towards %i turns to %i', (angle, target, result) => {
    expect(turnTowards(angle, target)).toBe(result);
  });

  it('advances one click per hour without a reset at noon', () => {
    let angle = 0;
    const seen: number[] = [];
    for (let hour = 0; hour < 48; hour++) {
      angle = turnTowards(angle, nowTarget(hour));
      seen.push(angle);
    }
    expect(seen.slice(0, 14)).toEqual([0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 390]);
    expect(seen[47]).toBe(47 * 30);
  });
});

describe('texts', () => {
  it.each([
    [9, '9:00 AM'],
    [13.5, '1:30 PM'],
    [0, '12:00 AM'],
    [12, '12:00 PM'],
    [10.999, '11:00 AM'],
    [24, '12:00 AM'],
  ])('%f reads %s', (hours, text) => {
    expect(clockText(hours)).toBe(text);
  });

  it.each([
    ['Bring sketches. Then vote.', 'Bring sketches.'],
    ['Really?! Yes', 'Really?!'],
    ['v1.2 is out', 'v1.2 is out'],
    ['No end', 'No end'],
  ])('first sentence of %j is %j', (text, sentence) => {
    expect(firstSentence(text)).toBe(sentence);
  });

  it.each([
    ['Short', 'Short'],
    ['A long title here', 'A long…'],
    ['😀😀😀😀😀😀😀😀😀😀', '😀😀😀😀😀😀…'],
    ['WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW', 'W…'],
  ])('fits %j as %j', (text, fitted) => {
    // One unit per code point, W is wide.
    const measure = (t: string) => Array.from(t).reduce((n, c) => n + (c === 'W' ? 100 : 1), 0);
    expect(fitText(text, measure, 7)).toBe(fitted);
  });
});

describe('status line', () => {
  const base = { connected: true as boolean | null, refreshing: false, error: null as string | null, fetchedAt: at(9, 5) };
  it.each([
    ['unknown connection', { connected: null, fetchedAt: null }, false, LOADING, 'plain'],
    ['disconnected', { connected: false }, false, 'No calendar connected — paste your calendar’s secret address below.', 'plain'],
    ['disconnected with an error', { connected: false, error: 'Nope.' }, false, 'Nope.', 'warn'],
    ['refreshing', { refreshing: true }, false, 'Refreshing…', 'plain'],
    ['connecting from this page', { connected: false, refreshing: true, error: null }, true, 'No calendar connected — paste your calendar’s secret address below.', 'plain'],
    ['connecting while connected', { refreshing: true }, true, 'Connecting…', 'plain'],
    ['a failed download', { error: 'x' }, false, 'Calendar is unreachable right now — showing the last update.', 'warn'],
    ['connected, never fetched', { fetchedAt: null }, false, 'Calendar · not updated yet', 'plain'],
  ])('%s', (_name, patch, connecting, text, tone) => {
    expect(statusOf({ ...base, ...patch }, connecting)).toEqual({ text, tone });
  });

  it('names the fetch time when there is one', () => {
    expect(statusOf(base, false, 'en-US')).toEqual({ text: 'Calendar · updated 9:05 AM', tone: 'good' });
  });
});

import { describe, expect, it } from 'vitest';
import type { Template } from '../../state/types';
import {
  advancedAnchor,
  advanceWeeks,
  cellDay,
  keyOf,
  monthLayout,
  parseDateKey,
  shownMonth,
  shownWeek,
  startsHint,
  weekLabel,
  weekOf,
  type LocalDate,
} from './dates';

const d = (key: string): LocalDate => {
  const v = parseDateKey(key);
  if (!v) throw new Error(`bad date ${key}`);
  return v;
};
const tpl = (over: Partial<Template>): Template => ({ id: 't1', kind: 'calendar-grid', x: 0.5, y: 0.5, w: 620, h: 400, ...over });

describe('month grid', () => {
  it.each([
    // month (0-based), year, first column, days, rows
    [2, 2026, 6, 31, 6], // March 2026 begins on a Sunday
    [1, 2026, 6, 28, 5],
    [1, 2021, 0, 28, 5], // February starting on a Monday still gets the minimum 5 rows
    [1, 2024, 3, 29, 5], // leap year
    [7, 2026, 5, 31, 6],
    [9, 2026, 3, 31, 5], // October: Berlin and Los Angeles change clocks this month
    [10, 2026, 6, 30, 6], // November: US change
  ])('month %i of %i: first column %i, %i days, %i rows', (month, year, first, days, rows) => {
    const l = monthLayout(month, year);
    expect([l.firstColumn, l.daysInMonth, l.rows]).toEqual([first, days, rows]);
  });

  it('numbers cells from the first column and leaves the rest blank', () => {
    const l = monthLayout(2, 2026);
    expect([cellDay(l, 5), cellDay(l, 6), cellDay(l, 36), cellDay(l, 37)]).toEqual([null, 1, 31, null]);
  });
});

describe('local date keys', () => {
  it.each(['2026-03-01', '2026-11-01', '2026-10-25', '2027-01-01', '2026-04-05'])('%s reads and writes back as the same local date', (key) => {
    expect(keyOf(d(key))).toBe(key);
  });

  it.each(['', '2026-02-30', '2026-13-01', '26-01-01', '2026-1-1', '__proto__', 42, null])('rejects %j', (key) => {
    expect(parseDateKey(key)).toBeNull();
  });
});

describe('week rule', () => {
  it.each([
    // anchor, Monday shown, Sunday shown, label
    ['2026-03-04', '2026-03-09', '2026-03-15', 'March 2026'], // a Wednesday shows the following week
    ['2026-03-09', '2026-03-09', '2026-03-15', 'March 2026'], // a Monday shows its own week
    ['2026-03-15', '2026-03-16', '2026-03-22', 'March 2026'], // a Sunday shows the next one
    ['2026-12-25', '2026-12-28', '2027-01-03', 'Dec–Jan 2027'],
    ['2026-03-26', '2026-03-30', '2026-04-05', 'Mar–Apr 2026'],
    ['2026-10-22', '2026-10-26', '2026-11-01', 'Oct–Nov 2026'], // crosses both clock changes
  ])('anchored on %s shows %s to %s, "%s"', (anchor, monday, sunday, label) => {
    const days = weekOf(d(anchor));
    expect(days.map(keyOf)[0]).toBe(monday);
    expect(days.map(keyOf)[6]).toBe(sunday);
    expect(new Set(days.map(keyOf)).size).toBe(7);
    expect(weekLabel(days)).toBe(label);
  });

  it('names the Monday a picked day starts', () => {
    expect(startsHint(d('2026-03-04'))).toBe('Starts Mon, Mar 9');
  });
});

describe('what a grid shows', () => {
  const today = d('2026-03-18');
  it.each([
    [{ month: 4, year: 2027 }, false, 'dated', 4, 2027],
    [{ month: 4, year: 2027 }, true, 'dated', 4, 2027],
    [{}, true, 'live', 2, 2026],
    [{}, false, 'none', 2, 2026],
    [{ month: 12, year: 2026 }, false, 'none', 2, 2026],
    [{ month: 2.5, year: 2026 }, true, 'live', 2, 2026],
    [{ month: 2, year: 1e12 }, false, 'none', 2, 2026],
    [{ month: 2, year: Number.NaN }, true, 'live', 2, 2026],
  ] as const)('calendar-grid %j connected %s: %s', (fields, connected, shown, month, year) => {
    expect(shownMonth(tpl(fields), connected, today)).toEqual({ shown, month, year });
  });

  it.each([
    ['week-strip', '2026-03-04', false, 'dated', '2026-03-09'],
    ['week-strip', undefined, true, 'live', '2026-03-16'],
    ['week-strip', undefined, false, 'none', null],
    ['week-strip', 'garbage', false, 'none', null],
    ['day-x-day', undefined, false, 'live', '2026-03-16'],
  ] as const)('%s anchored %s connected %s: %s from %s', (kind, weekAnchor, connected, shown, monday) => {
    const r = shownWeek(tpl({ kind, weekAnchor }), connected, today);
    expect(r.shown).toBe(shown);
    expect(r.days ? keyOf(r.days[0]) : null).toBe(monday);
  });
});

describe('week advance', () => {
  it.each([
    // anchor, today, new anchor
    ['2026-03-09', '2026-03-15', null], // Sunday of the anchored week: still current
    ['2026-03-09', '2026-03-16', '2026-03-16'],
    ['2026-03-04', '2026-03-16', '2026-03-16'], // anchored on a Wednesday: its week is 9–15
    ['2026-03-04', '2026-03-15', null],
    ['2026-01-05', '2026-03-18', '2026-03-16'],
    ['2026-03-16', '2026-03-18', null],
    ['2026-03-30', '2026-03-18', null], // a future week stays
    ['nonsense', '2026-03-18', null],
  ])('anchor %s on %s advances to %s', (anchor, today, next) => {
    expect(advancedAnchor(anchor, d(today))).toBe(next);
  });

  it('moves only stale week anchors and keeps the array when nothing moved', () => {
    const templates = [
      tpl({ id: 'a', kind: 'week-strip', weekAnchor: '2026-03-02' }),
      tpl({ id: 'b', kind: 'day-x-day', weekAnchor: '2026-03-16' }),
      tpl({ id: 'c', kind: 'calendar-grid', month: 1, year: 2026 }),
    ];
    const next = advanceWeeks(templates, d('2026-03-18'));
    expect(next.map((t) => t.weekAnchor)).toEqual(['2026-03-16', '2026-03-16', undefined]);
    expect(next[1]).toBe(templates[1]);
    expect(advanceWeeks(next, d('2026-03-18'))).toBe(next);
  });
});

// Which dates a calendar template shows. Every date here is a local calendar
// date: "YYYY-MM-DD" is read as local midnight (never UTC), so a grid does not
// shift a day under a negative UTC offset.

import { dayKeyOf, localMidnight, midnightOfDayKey } from '../../../calendar/record';
import type { Template } from '../../state/types';

export const MONTH_NAMES = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
] as const;
export const DAY_HEADS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'] as const;

/** A local calendar date; `month` is 0-based. */
export interface LocalDate {
  year: number;
  month: number;
  day: number;
}

export function dateOfMs(ms: number): LocalDate {
  const d = new Date(ms);
  return { year: d.getFullYear(), month: d.getMonth(), day: d.getDate() };
}

/** The date of a "YYYY-MM-DD" key, or null when it is not a real date. */
export function parseDateKey(key: unknown): LocalDate | null {
  if (typeof key !== 'string') return null;
  const ms = midnightOfDayKey(key);
  return Number.isNaN(ms) ? null : dateOfMs(ms);
}

export const keyOf = (d: LocalDate): string => dayKeyOf(localMidnight(d.year, d.month + 1, d.day));

/** Adds days by the calendar, not by 24 h steps (a zone change keeps dates whole). */
export function addDays(d: LocalDate, n: number): LocalDate {
  return dateOfMs(localMidnight(d.year, d.month + 1, d.day + n));
}

/** Monday 0 … Sunday 6. */
export function weekdayOf(d: LocalDate): number {
  return (new Date(localMidnight(d.year, d.month + 1, d.day)).getDay() + 6) % 7;
}

export function mondayOnOrAfter(d: LocalDate): LocalDate {
  return addDays(d, (7 - weekdayOf(d)) % 7);
}

export function mondayOnOrBefore(d: LocalDate): LocalDate {
  return addDays(d, -weekdayOf(d));
}

export function sameDate(a: LocalDate, b: LocalDate): boolean {
  return a.year === b.year && a.month === b.month && a.day === b.day;
}

export function compareDates(a: LocalDate, b: LocalDate): number {
  return a.year - b.year || a.month - b.month || a.day - b.day;
}

/** The seven days of the week an anchor shows: the first Monday on or after it. */
export function weekOf(anchor: LocalDate): LocalDate[] {
  const monday = mondayOnOrAfter(anchor);
  return Array.from({ length: 7 }, (_, i) => addDays(monday, i));
}

export const currentMonday = (today: LocalDate): LocalDate => mondayOnOrBefore(today);

const short = (m: number): string => MONTH_NAMES[m].slice(0, 3);

/** "March 2026" for a week in one month, else "Dec–Jan 2027" (the Sunday's year). */
export function weekLabel(days: readonly LocalDate[]): string {
  const first = days[0];
  const last = days[days.length - 1];
  if (first.month === last.month && first.year === last.year) return `${MONTH_NAMES[first.month]} ${first.year}`;
  return `${short(first.month)}–${short(last.month)} ${last.year}`;
}

export const startsHint = (picked: LocalDate): string => {
  const m = mondayOnOrAfter(picked);
  return `Starts Mon, ${short(m.month)} ${m.day}`;
};

export interface MonthLayout {
  month: number;
  year: number;
  firstColumn: number;
  daysInMonth: number;
  rows: number;
}

export function monthLayout(month: number, year: number): MonthLayout {
  const firstColumn = weekdayOf({ year, month, day: 1 });
  const daysInMonth = dateOfMs(localMidnight(year, month + 2, 0)).day;
  return { month, year, firstColumn, daysInMonth, rows: Math.max(5, Math.ceil((firstColumn + daysInMonth) / 7)) };
}

/** The day number of cell i, or null when the cell lies outside the month. */
export function cellDay(layout: MonthLayout, i: number): number | null {
  const day = i - layout.firstColumn + 1;
  return day >= 1 && day <= layout.daysInMonth ? day : null;
}

// Stored data may hold any number; a year the date functions cannot reach draws no dates.
const validMonth = (t: Template): boolean =>
  typeof t.month === 'number' && typeof t.year === 'number' && Number.isInteger(t.month) && t.month >= 0 && t.month <= 11 && Number.isInteger(t.year) && t.year >= 1 && t.year <= 9999;

export type Shown = 'dated' | 'live' | 'none';

/** The month a "calendar-grid" shows. */
export function shownMonth(t: Template, connected: boolean, today: LocalDate): { shown: Shown; month: number; year: number } {
  if (validMonth(t)) return { shown: 'dated', month: t.month as number, year: t.year as number };
  if (connected) return { shown: 'live', month: today.month, year: today.year };
  return { shown: 'none', month: today.month, year: today.year };
}

/** The week a "week-strip" or "day-x-day" shows (null: a blank row); "day-x-day" always shows one. */
export function shownWeek(t: Template, connected: boolean, today: LocalDate): { shown: Shown; days: LocalDate[] | null } {
  const anchor = typeof t.weekAnchor === 'string' && t.weekAnchor !== '' ? parseDateKey(t.weekAnchor) : null;
  if (anchor) return { shown: 'dated', days: weekOf(anchor) };
  if (connected || t.kind === 'day-x-day') return { shown: 'live', days: weekOf(currentMonday(today)) };
  return { shown: 'none', days: null };
}

/**
 * The anchor after the automatic week advance, or null when it stays: the
 * anchored week ended before today and the current week begins elsewhere.
 */
export function advancedAnchor(anchor: unknown, today: LocalDate): string | null {
  const a = parseDateKey(anchor);
  if (!a) return null;
  const sunday = weekOf(a)[6];
  const monday = currentMonday(today);
  if (compareDates(sunday, today) >= 0) return null;
  const key = keyOf(monday);
  return key === anchor ? null : key;
}

/** Templates with their stale anchors advanced; the same array when none moved. */
export function advanceWeeks(templates: readonly Template[], today: LocalDate): readonly Template[] {
  let changed = false;
  const next = templates.map((t) => {
    if (t.kind !== 'week-strip' && t.kind !== 'day-x-day') return t;
    const key = advancedAnchor(t.weekAnchor, today);
    if (key === null) return t;
    changed = true;
    return { ...t, weekAnchor: key };
  });
  return changed ? next : templates;
}

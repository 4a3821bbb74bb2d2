// The alert on a card's back: a local date, a time held as "HH:MM" (24 h)
// and a kind. The stored moment exists only while all three are set.

import type { AlertKind } from '../meta/types';

export interface AlertInput {
  /** "YYYY-MM-DD" or empty. */
  date: string;
  /** "HH:MM" or empty. */
  time: string;
  kind: AlertKind | null;
}

export type Meridiem = 'AM' | 'PM';

export interface TimeSelectors {
  hour: number;
  minute: number;
  meridiem: Meridiem;
}

export const NO_ALERT: AlertInput = { date: '', time: '', kind: null };
export const DEFAULT_ALERT_TIME = '09:00';
export const MINUTE_CHOICES: readonly number[] = Array.from({ length: 12 }, (_, i) => i * 5);
export const HOUR_CHOICES: readonly number[] = Array.from({ length: 12 }, (_, i) => i + 1);

const pad = (n: number): string => String(n).padStart(2, '0');

function parseTime(time: string): { h: number; m: number } | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(time);
  if (!match) return null;
  const h = Number(match[1]);
  const m = Number(match[2]);
  return h <= 23 && m <= 59 ? { h, m } : null;
}

function parseDate(date: string): { y: number; mo: number; d: number } | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!match) return null;
  const y = Number(match[1]);
  const mo = Number(match[2]);
  const d = Number(match[3]);
  return mo >= 1 && mo <= 12 && d >= 1 && d <= 31 ? { y, mo, d } : null;
}

/** What the three selectors show for a held time; 9:00 AM while none is held. */
export function timeSelectors(time: string): TimeSelectors {
  const t = parseTime(time);
  if (!t) return { hour: 9, minute: 0, meridiem: 'AM' };
  return {
    hour: t.h % 12 === 0 ? 12 : t.h % 12,
    minute: Math.min(55, Math.round(t.m / 5) * 5),
    meridiem: t.h < 12 ? 'AM' : 'PM',
  };
}

/** The held time written anew from all three selectors. */
export function composeTime(s: TimeSelectors): string {
  const h = (s.hour % 12) + (s.meridiem === 'PM' ? 12 : 0);
  return `${pad(h)}:${pad(s.minute)}`;
}

/** Picking a date while no time is held sets 09:00. */
export function pickDate(input: AlertInput, date: string): AlertInput {
  return { ...input, date, time: date !== '' && input.time === '' ? DEFAULT_ALERT_TIME : input.time };
}

/** Pressing the chosen kind again clears it. */
export function toggleKind(input: AlertInput, kind: AlertKind): AlertInput {
  return { ...input, kind: input.kind === kind ? null : kind };
}

/** The stored moment: the local date and time as UTC, only with a kind and both parts set. */
export function alertAtOf(input: AlertInput): string | undefined {
  if (!input.kind) return undefined;
  const d = parseDate(input.date);
  const t = parseTime(input.time);
  if (!d || !t) return undefined;
  const moment = new Date(d.y, d.mo - 1, d.d, t.h, t.m, 0, 0);
  return Number.isNaN(moment.getTime()) ? undefined : moment.toISOString();
}

/** The editor's alert fields from a stored record; a moment that does not parse reads as none. */
export function alertInputOf(alertAt: string | undefined, kind: AlertKind | undefined): AlertInput {
  if (!alertAt || !kind) return NO_ALERT;
  const moment = new Date(alertAt);
  if (Number.isNaN(moment.getTime())) return NO_ALERT;
  return {
    date: `${moment.getFullYear()}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`,
    time: `${pad(moment.getHours())}:${pad(moment.getMinutes())}`,
    kind,
  };
}

/** "Pick both a date AND a time" shows while a kind waits for them. */
export function alertIncomplete(input: AlertInput): boolean {
  return input.kind !== null && (input.date === '' || input.time === '');
}

export function alertAnySet(input: AlertInput): boolean {
  return input.kind !== null || input.date !== '' || input.time !== '';
}

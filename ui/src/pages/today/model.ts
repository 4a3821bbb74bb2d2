// The Daywheel's rules, kept apart from the drawing so they run in tests.

import type { CalendarEventRecord } from '../../calendar/record';
import type { TodayEventsMessage } from '../../calendar/todayMessages';

export interface DialEvent {
  summary: string;
  /** Local decimal hours. */
  start: number;
  end: number;
  location: string;
  description: string;
  color?: string;
}

export type DialName = 'am' | 'pm';

export interface DayView {
  /** Hour 0 … 23 → the event that owns it. */
  hours: (DialEvent | null)[];
  allDay: string[];
}

const decimalHours = (ms: number): number => {
  const d = new Date(ms);
  return d.getHours() + d.getMinutes() / 60 + d.getSeconds() / 3600;
};

const localDate = (ms: number): string => new Date(ms).toDateString();

export function toDialEvent(r: CalendarEventRecord): DialEvent {
  const start = decimalHours(r.startTs);
  let end: number;
  if (r.endTs === null) end = start + 1;
  else if (r.endTs > r.startTs && localDate(r.endTs) !== localDate(r.startTs)) end = 24;
  else end = decimalHours(r.endTs);
  const event: DialEvent = {
    summary: r.title === '' ? '(no title)' : r.title,
    start,
    end,
    location: r.location ?? '',
    description: r.description ?? '',
  };
  if (r.color) event.color = r.color;
  return event;
}

export function dayView(records: readonly CalendarEventRecord[], dayKey: string): DayView {
  const day = records.filter((r) => r.dayKey === dayKey);
  const allDay = day.filter((r) => r.allDay).map((r) => (r.title === '' ? '(no title)' : r.title));
  const events = day
    .filter((r) => !r.allDay)
    .map(toDialEvent)
    .sort((a, b) => a.start - b.start);
  const hours: (DialEvent | null)[] = new Array(24).fill(null);
  for (const e of events) {
    // A later event overwrites an earlier one in a shared hour.
    for (let h = Math.max(0, Math.floor(e.start)); h < Math.min(24, Math.ceil(e.end)); h++) hours[h] = e;
  }
  return { hours, allDay };
}

/** 24-hour clock hour of petal h (1 … 12) on a dial: AM 12 is 0, PM 12 is 12. */
export const petalHour = (dial: DialName, h: number): number => (dial === 'am' ? h % 12 : 12 + (h % 12));

/** The petal that holds a 24-hour clock hour. */
export function petalOf(hour: number): { dial: DialName; h: number } {
  const h = hour % 12 === 0 ? 12 : hour % 12;
  return { dial: hour < 12 ? 'am' : 'pm', h };
}

/** "9:05 AM" from decimal hours; the end of the day (24) is midnight, 12:00 AM. */
export function clockText(hours: number, suffix = true): string {
  const total = Math.round(hours * 60);
  const h = Math.floor(total / 60) % 24;
  const m = total % 60;
  const h12 = h % 12 === 0 ? 12 : h % 12;
  const text = `${h12}:${String(m).padStart(2, '0')}`;
  return suffix ? `${text} ${h >= 12 ? 'PM' : 'AM'}` : text;
}

/** The text up to the first white space that follows ".", "!" or "?". */
export function firstSentence(text: string): string {
  const m = /[.!?](?=\s)/.exec(text);
  return m ? text.slice(0, m.index + 1) : text;
}

/** Removes code points from the end, adding "…", until it fits or one is left. */
export function fitText(text: string, measure: (t: string) => number, max: number): string {
  if (measure(text) <= max) return text;
  const points = Array.from(text);
  for (let n = points.length - 1; n >= 1; n--) {
    const candidate = points.slice(0, n).join('') + '…';
    if (measure(candidate) <= max || n === 1) return candidate;
  }
  return text;
}

/** Shortest way from `angle` to `target`, as the new angle. */
export function turnTowards(angle: number, target: number): number {
  const diff = ((((target - angle) % 360) + 540) % 360) - 180;
  return angle + diff;
}

export const nowTarget = (hour: number): number => (hour % 12) * 30;

export const easeOut = (k: number): number => 1 - (1 - k) ** 3;

const WEEKDAYS = ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'];
export const dateWindowText = (d: Date): string => `${WEEKDAYS[d.getDay()]} ${d.getDate()}`;

export function timeText(d: Date): string {
  const h = d.getHours();
  return `${h % 12 === 0 ? 12 : h % 12}:${String(d.getMinutes()).padStart(2, '0')} ${h >= 12 ? 'PM' : 'AM'}`;
}

export type StatusTone = 'plain' | 'good' | 'warn';
export interface Status {
  text: string;
  tone: StatusTone;
}

export const LOADING = 'Loading your day…';
export const WAITING = 'Waiting for LUM… (is the main window open?)';

export function statusOf(
  m: Pick<TodayEventsMessage, 'connected' | 'refreshing' | 'error' | 'fetchedAt'>,
  connectInProgress: boolean,
  locale?: string,
): Status {
  if (m.connected === false) {
    return m.error
      ? { text: m.error, tone: 'warn' }
      : { text: 'No calendar connected — paste your calendar’s secret address below.', tone: 'plain' };
  }
  if (m.refreshing) return { text: connectInProgress ? 'Connecting…' : 'Refreshing…', tone: 'plain' };
  if (m.error) return { text: 'Calendar is unreachable right now — showing the last update.', tone: 'warn' };
  // Until the main window knows whether a feed is stored, claim nothing.
  if (m.connected === null) return { text: LOADING, tone: 'plain' };
  if (m.fetchedAt === null) return { text: 'Calendar · not updated yet', tone: 'plain' };
  const time = new Intl.DateTimeFormat(locale, { hour: 'numeric', minute: '2-digit' }).format(m.fetchedAt);
  return { text: `Calendar · updated ${time}`, tone: 'good' };
}

export const dayKeyOfDate = (d: Date): string =>
  `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;

/** The real time plus the step offset in hours. */
export const viewedClock = (realNow: number, offsetHours: number): Date => new Date(realNow + offsetHours * 3_600_000);

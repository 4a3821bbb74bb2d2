// Where events go inside month and week cells and in the "day-x-day" hours.

import type { CalendarEventRecord } from '../../../calendar/record';

export const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

/** The month grid's scale for its header, label and chips. */
export const monthScale = (w: number, h: number): number => clamp(Math.min(w / 620, h / 400), 1, 3);

/** How many chips fit in one cell. */
export function chipCapacity(h: number, rows: number, s: number, chipScale: number): number {
  const a = (h - 30 * s) / rows - 26 * s;
  return clamp(Math.floor(a / (18 * chipScale)), 1, 3);
}

export interface CellChips<E> {
  shown: E[];
  more: number;
}

/** All events when they fit, else capacity − 1 of them and a "+n" for the rest. */
export function cellChips<E>(events: readonly E[], capacity: number): CellChips<E> {
  if (events.length <= capacity) return { shown: [...events], more: 0 };
  const keep = Math.max(0, capacity - 1);
  return { shown: events.slice(0, keep), more: events.length - keep };
}

export const moreTitle = (n: number, what = 'events'): string => `${n} more ${n === 1 ? what.replace(/s$/, '') : what}`;

export const chipText = (e: Pick<CalendarEventRecord, 'timeLabel' | 'title'>): string => (e.timeLabel ? `${e.timeLabel} ${e.title}` : e.title);

// ---- "day-x-day" ----

export const FIRST_HOUR = 6;
export const LAST_HOUR = 22;
const SPAN = LAST_HOUR - FIRST_HOUR;
export const BANDS = [7, 9, 12, 17, 19] as const;
export const MAX_PILLS = 2;
export const MAX_COLUMNS = 3;
export const OVERFLOW_SHIFT_PX = 4;
const EPS = 1e-9;

export interface Block {
  event: CalendarEventRecord;
  top: number;
  bottom: number;
  lane: number;
  column: number;
  columns: number;
  /** Pixels pushed right: lanes beyond the third. */
  shift: number;
  overflow: boolean;
}

export interface DayPlacement {
  pills: CalendarEventRecord[];
  morePills: number;
  before: CalendarEventRecord[];
  after: CalendarEventRecord[];
  blocks: Block[];
}

/** Local hours since midnight of the day the event is filed under. */
function startHour(e: CalendarEventRecord, dayStart: number): number {
  const d = new Date(e.startTs);
  const base = new Date(dayStart);
  const dayShift = Math.round((new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime() - base.getTime()) / 86_400_000);
  return dayShift * 24 + d.getHours() + d.getMinutes() / 60;
}

/** Places one day's events on the 6-to-22 window; `dayStart` is that day's local midnight. */
export function placeDay(events: readonly CalendarEventRecord[], dayStart: number): DayPlacement {
  const allDay = events.filter((e) => e.allDay);
  const pills = allDay.length <= MAX_PILLS ? allDay : allDay.slice(0, MAX_PILLS);
  const before: CalendarEventRecord[] = [];
  const after: CalendarEventRecord[] = [];
  const raw: { event: CalendarEventRecord; top: number; bottom: number }[] = [];
  for (const e of events) {
    if (e.allDay) continue;
    const r = startHour(e, dayStart);
    const d = e.endTs !== null && e.endTs > e.startTs ? (e.endTs - e.startTs) / 3_600_000 : 0.5;
    if (r + d <= FIRST_HOUR) before.push(e);
    else if (r >= LAST_HOUR) after.push(e);
    else raw.push({ event: e, top: Math.max(0, (r - FIRST_HOUR) / SPAN), bottom: Math.min(1, (r + d - FIRST_HOUR) / SPAN) });
  }
  raw.sort((a, b) => a.top - b.top || b.bottom - b.top - (a.bottom - a.top) || (a.event.id < b.event.id ? -1 : a.event.id > b.event.id ? 1 : 0));
  const laneEnds: number[] = [];
  const lanes = raw.map((b) => {
    let lane = laneEnds.findIndex((end) => end <= b.top + EPS);
    if (lane < 0) lane = laneEnds.length;
    laneEnds[lane] = b.bottom;
    return lane;
  });
  const columns = clamp(laneEnds.length, 1, MAX_COLUMNS);
  const blocks = raw.map((b, i) => {
    const lane = lanes[i];
    const extra = Math.max(0, lane - (MAX_COLUMNS - 1));
    return { ...b, lane, column: Math.min(lane, columns - 1), columns, shift: extra * OVERFLOW_SHIFT_PX, overflow: lane >= MAX_COLUMNS };
  });
  return { pills, morePills: allDay.length - pills.length, before, after, blocks };
}

/** The Today box's width after a grip drag. */
export const todayWidth = (start: number, dx: number, w: number): number => clamp(start + dx, 80, w - 24);

/** The slider's day after a drag of the Today box. */
export const sliderDay = (start: number, dx: number, columnWidth: number): number =>
  clamp(start + Math.round(dx / (columnWidth > 0 ? columnWidth : 1)), 0, 6);

/** The drawn width and right shift of "day-x-day" for Today box width b and slider k. */
export function dayXDayFrame(w: number, b: number, k: number): { column: number; width: number; shift: number } {
  const column = (w - b) / 7;
  const cut = k * column;
  return { column, width: w - cut, shift: cut / 2 };
}

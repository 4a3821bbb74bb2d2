// The span of time the parser keeps: 3 calendar months back, 12 ahead.

export interface FeedWindow {
  start: number;
  end: number;
}

/** Same local time of day `months` calendar months away; the day is clamped to the month's end. */
export function addCalendarMonths(ms: number, months: number): number {
  const d = new Date(ms);
  const day = d.getDate();
  const target = new Date(d.getTime());
  target.setDate(1);
  target.setMonth(target.getMonth() + months);
  const lastDay = new Date(target.getFullYear(), target.getMonth() + 1, 0).getDate();
  target.setDate(Math.min(day, lastDay));
  target.setHours(d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds());
  return target.getTime();
}

export function feedWindow(now: number): FeedWindow {
  return { start: addCalendarMonths(now, -3), end: addCalendarMonths(now, 12) };
}

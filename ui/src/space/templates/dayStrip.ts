// The "Today" hour ruler: 6 am to 10 pm.

export const FIRST_HOUR = 6;
export const LAST_HOUR = 22;
const SPAN = LAST_HOUR - FIRST_HOUR;

export function hourLabel(h: number): { hour: string; half: 'am' | 'pm' } {
  const twelve = h % 12 === 0 ? 12 : h % 12;
  return { hour: String(twelve), half: h < 12 ? 'am' : 'pm' };
}

/** Fraction of the ruler's height for an hour (fractional hours allowed). */
export function hourFraction(h: number): number {
  return (h - FIRST_HOUR) / SPAN;
}

/** Where the NOW line sits, or null outside 6:00–22:00 local time. */
export function nowFraction(now: Date): number | null {
  const h = now.getHours() + now.getMinutes() / 60 + now.getSeconds() / 3600;
  return h >= FIRST_HOUR && h <= LAST_HOUR ? hourFraction(h) : null;
}

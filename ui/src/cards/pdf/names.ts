// File name stems and printed dates of PDF exports.

export function slugOf(text: string): string {
  const slug = text
    .toLowerCase()
    .replace(/[^a-z0-9\-_ \t\n\r]/g, '')
    .trim()
    .replace(/\s+/g, '-')
    .slice(0, 60);
  return slug === '' ? 'card' : slug;
}

const two = (n: number): string => String(n).padStart(2, '0');

/** Local date as 2026-09-16. */
export function stemDate(d: Date): string {
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

/** Localised short date: numeric year, abbreviated month, numeric day. */
export function printedDate(d: Date): string {
  return d.toLocaleDateString(undefined, { year: 'numeric', month: 'short', day: 'numeric' });
}

export const cardsCount = (n: number): string => `${n} ${n === 1 ? 'card' : 'cards'}`;

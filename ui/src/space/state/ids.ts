// Ids for items created in this window: `<prefix><n>-<t>-<r>`, with n counted
// per prefix since load, t the time in base 36 and r four base-36 characters
// from a random fraction. Nothing parses ids; they only need to be unique.

export type IdPrefix = 'c' | 'g' | 'cube' | 's' | 'i' | 'tpl' | 'td';

interface IdSources {
  now: () => number;
  random: () => number;
}

const defaults: IdSources = { now: () => Date.now(), random: () => Math.random() };
let sources: IdSources = { ...defaults };
let counters = new Map<IdPrefix, number>();

/** Replaces the clock and/or random source (tests); omitted members return to the defaults. */
export function setIdSources(next: { now?: () => number; random?: () => number }): void {
  sources = { now: next.now ?? defaults.now, random: next.random ?? defaults.random };
}

export function resetIdCounters(): void {
  counters = new Map();
}

function randomPart(): string {
  // The digits after "0." of the fraction in base 36; short fractions are padded.
  const digits = sources.random().toString(36).split('.')[1] ?? '';
  return digits.slice(0, 4).padEnd(4, '0');
}

function timePart(): string {
  return Math.floor(sources.now()).toString(36);
}

export function makeId(prefix: IdPrefix): string {
  const n = (counters.get(prefix) ?? 0) + 1;
  counters.set(prefix, n);
  return `${prefix}${n}-${timePart()}-${randomPart()}`;
}

/** Key of a new standalone mind map. */
export function makeMindMapKey(): string {
  return `map:${timePart()}${randomPart()}`;
}

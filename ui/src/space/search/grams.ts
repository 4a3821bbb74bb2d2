// A small bit set of the character pairs and six-character runs found in a
// text, built once when the text enters the card text cache. A query whose
// grams are not all in the set cannot occur in the text, so the literal test
// is skipped; a set bit only means "maybe" (hashes collide), so everything
// that passes still goes through `includes`.
//
// Grams are taken over UTF-16 code units, the units `includes` compares: if
// the query occurs in the text, every unit-for-unit gram of it occurs there
// too, surrogate halves included.

/** Bit sets are 2 to 128 words (64 to 4,096 bits), a power of two, sized to the text. */
export type GramSet = Int32Array;

const LONG = 6;
const MIN_WORDS = 2;
const MAX_WORDS = 128;
/** Index bits of the largest set: a query's bits are kept at this size and shifted down per set. */
const MAX_SHIFT = 32 - 12;
const MAX_CLZ = Math.clz32(MAX_WORDS);
const P = 0x01000193;
const P_LONG = (() => {
  let p = 1;
  for (let i = 0; i < LONG; i++) p = Math.imul(p, P);
  return p;
})();
const MIX = 0x9e3779b1 | 0;
const LONG_SALT = 0x5bd1e995 | 0;

/**
 * Calls `set(bit)` for every gram of `text` with `shift` taken off the
 * mixed hash: long grams first, as they rule more texts out.
 */
function eachGram(text: string, shift: number, set: (bit: number) => void): void {
  const n = text.length;
  let roll = 0;
  for (let i = 0; i < n; i++) {
    roll = (Math.imul(roll, P) + text.charCodeAt(i)) | 0;
    if (i >= LONG) roll = (roll - Math.imul(text.charCodeAt(i - LONG), P_LONG)) | 0;
    if (i >= LONG - 1) set(Math.imul(roll ^ LONG_SALT, MIX) >>> shift);
  }
  for (let i = 1; i < n; i++) set(Math.imul((text.charCodeAt(i - 1) << 16) | text.charCodeAt(i), MIX) >>> shift);
}

function wordsFor(texts: readonly string[]): number {
  let grams = 0;
  for (const t of texts) grams += Math.max(0, t.length - 1) + Math.max(0, t.length - LONG + 1);
  // About four bits per gram keeps a set sparse enough to rule most texts out.
  let words = MIN_WORDS;
  while (words < MAX_WORDS && words * 32 < grams * 4) words *= 2;
  return words;
}

/** The grams of all `texts` in one set (each text on its own: none spans two). */
export function gramSetOf(texts: readonly string[]): GramSet {
  const words = wordsFor(texts);
  const bits = new Int32Array(words);
  const shift = MAX_SHIFT + Math.clz32(words) - MAX_CLZ;
  const set = (b: number): void => {
    bits[b >>> 5] |= 1 << (b & 31);
  };
  for (const t of texts) eachGram(t, shift, set);
  return bits;
}

/** A query's distinct gram bits at the largest set size; empty for a one-unit query, which every set passes. */
export function queryGrams(query: string): Int32Array {
  const seen = new Int32Array(MAX_WORDS);
  const out: number[] = [];
  eachGram(query, MAX_SHIFT, (b) => {
    const mask = 1 << (b & 31);
    if ((seen[b >>> 5] & mask) !== 0) return;
    seen[b >>> 5] |= mask;
    out.push(b);
  });
  return Int32Array.from(out);
}

/** False only when the set lacks one of the query's grams, so the text cannot contain the query. */
export function mayContain(set: GramSet, query: Int32Array): boolean {
  const drop = Math.clz32(set.length) - MAX_CLZ;
  for (let i = 0; i < query.length; i++) {
    const b = query[i] >>> drop;
    if ((set[b >>> 5] & (1 << (b & 31))) === 0) return false;
  }
  return true;
}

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
 * Sets the bit of every gram of `text` (six-unit runs, pairs or both): the
 * top bits of the mixed hash, `shift` being 32 less the set's index bits.
 */
function mark(text: string, bits: Int32Array, shift: number, runs: boolean, pairs: boolean): void {
  const n = text.length;
  if (runs) {
    let roll = 0;
    for (let i = 0; i < n; i++) {
      roll = (Math.imul(roll, P) + text.charCodeAt(i)) | 0;
      if (i < LONG - 1) continue;
      if (i >= LONG) roll = (roll - Math.imul(text.charCodeAt(i - LONG), P_LONG)) | 0;
      const b = Math.imul(roll ^ LONG_SALT, MIX) >>> shift;
      bits[b >>> 5] |= 1 << (b & 31);
    }
  }
  if (pairs) {
    let prev = n > 0 ? text.charCodeAt(0) : 0;
    for (let i = 1; i < n; i++) {
      const c = text.charCodeAt(i);
      const b = Math.imul((prev << 16) | c, MIX) >>> shift;
      bits[b >>> 5] |= 1 << (b & 31);
      prev = c;
    }
  }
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
  for (const t of texts) mark(t, bits, shift, true, true);
  return bits;
}

/** Bits set in `now` and not in `before`, appended to `out`. */
function newBits(now: Int32Array, before: Int32Array, out: number[]): void {
  for (let w = 0; w < now.length; w++) {
    const fresh = now[w] & ~before[w];
    for (let b = 0; b < 32; b++) if ((fresh & (1 << b)) !== 0) out.push(w * 32 + b);
  }
}

/**
 * A query's distinct gram bits at the largest set size, six-unit runs first
 * as they rule more texts out; empty for a one-unit query, which every set
 * passes.
 */
export function queryGrams(query: string): Int32Array {
  const none = new Int32Array(MAX_WORDS);
  const runs = new Int32Array(MAX_WORDS);
  mark(query, runs, MAX_SHIFT, true, false);
  const both = runs.slice();
  mark(query, both, MAX_SHIFT, false, true);
  const out: number[] = [];
  newBits(runs, none, out);
  newBits(both, runs, out);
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

import { describe, expect, it } from 'vitest';
import { buildCardText } from './cardText';
import { findResults, type CardSearchText } from './matching';
import type { Globe } from '../state/types';
import { seededRandom } from '../../seededRandom';

interface Fields {
  tags?: string[];
  headline?: string;
  phrases?: string;
  drawing?: string;
  body?: string;
}

const textOf = (f: Fields): CardSearchText =>
  buildCardText({ headline: f.headline ?? '', textPlain: f.body ?? '', svg: null }, { tags: f.tags ?? [], searchPhrases: f.phrases ?? '', drawingText: f.drawing ?? '' });

/** The same texts with the gram sets left out: every field goes to `includes`. */
const plain = (t: CardSearchText): CardSearchText => ({ tags: t.tags, headline: t.headline, phrases: t.phrases, drawing: t.drawing, body: t.body });

function search(cards: CardSearchText[], query: string) {
  const globes: Globe[] = [{ id: 'g', title: '', x: 0.5, y: 0.5, ringColor: '#fff', cardIds: cards.map((_, i) => `c${i}`) }];
  const lookup = (id: string) => cards[Number(id.slice(1))];
  return findResults({ globes, cubes: [], orphanCardIds: [] }, query, lookup);
}

/** Results with the prefilter, after checking they equal the results without it. */
function checked(cards: CardSearchText[], query: string) {
  const filtered = search(cards, query);
  expect(filtered).toEqual(search(cards.map(plain), query));
  return filtered.map((r) => (r.kind === 'card' ? r.matchedField : r.kind));
}

describe('the gram prefilter never hides a match', () => {
  it.each<[string, Fields, string, string[]]>([
    ['one character', { body: 'x' }, 'x', ['body']],
    ['one character absent', { body: 'abc' }, 'x', []],
    ['two characters', { headline: 'ox' }, 'OX', ['headline']],
    ['a run of exactly six', { body: 'abcdef' }, 'abcdef', ['body']],
    ['six-character runs overlapping', { body: 'xxabcdefgxx' }, 'bcdefg', ['body']],
    ['all pairs present but not the query', { body: 'ab bc' }, 'abc', []],
    ['all six-runs present but not the query', { body: 'abcdefg zbcdefgh' }, 'abcdefgh', []],
    ['query longer than the field', { headline: 'plan' }, 'plans', []],
    ['query longer than every field', { tags: ['a'], headline: 'b', body: 'c' }, 'abc', []],
    ['query spanning two tags', { tags: ['ab', 'cd'] }, 'bc', []],
    ['query spanning headline and phrases', { headline: 'floor', phrases: 'plan' }, 'floorplan', []],
    ['query spanning drawing and body', { drawing: 'north', body: 'wall' }, 'hwa', []],
    ['second tag', { tags: ['zz', 'garden'] }, 'rden', ['tag']],
    ['Cyrillic', { body: 'Привет, мир' }, 'ЕТ, М', ['body']],
    ['Chinese and Japanese', { headline: '東京タワーの夜景' }, '京タワ', ['headline']],
    ['Greek capitals', { phrases: 'ΟΔΟΣ ΑΘΗΝΑΣ' }, 'οδος', ['phrase']],
    ['an emoji', { body: 'party 🎉🎈 time' }, '🎈', ['body']],
    ['two emoji', { body: 'party 🎉🎈 time' }, '🎉🎈 t', ['body']],
    ['half of a joined emoji', { body: 'we 👩‍💻 code' }, '👩', ['body']],
    ['astral letters', { drawing: '𝒜𝒷𝒸𝒹𝑒𝒻𝑔' }, '𝒸𝒹𝑒', ['drawing']],
    ['decomposed text, composed query', { headline: 'Cafe\u0301 notes' }, 'caf\u00e9 n', ['headline']],
    ['composed text, decomposed query', { body: 'un caf\u00e9 noir' }, 'CAFE\u0301', ['body']],
    ['an accent alone, decomposed', { body: 'e\u0301te\u0301' }, '\u00e9t\u00e9', ['body']],
    ['a long query over a long body', { body: `${'river lantern '.repeat(300)}glacier horizon island` }, 'n glacier horizon isl', ['body']],
    ['empty card', {}, 'ab', []],
  ])('%s', (_name, fields, query, expected) => {
    expect(checked([textOf(fields)], query)).toEqual(expected);
  });

  it('a set that claims every gram (as colliding hashes can) still needs the literal text', () => {
    const full = (n: number) => new Int32Array(n).fill(-1);
    const t: CardSearchText = { ...textOf({ headline: 'plan', body: 'garden' }), headGrams: full(2), bodyGrams: full(128) };
    expect(checked([t], 'orbit')).toEqual([]);
    expect(checked([t], 'rde')).toEqual(['body']);
  });

  it('a one-character query passes even a set with no bits', () => {
    const t: CardSearchText = { ...textOf({ body: 'q' }), headGrams: new Int32Array(2), bodyGrams: new Int32Array(2) };
    expect(checked([t], 'q')).toEqual(['body']);
  });
});


describe('prefiltered search equals plain search', () => {
  // A small alphabet so random queries often occur; composed and decomposed
  // accents, capitals, Cyrillic and astral characters mixed in.
  const UNITS = ['a', 'b', 'c', 'A', ' ', ' ', 'é', 'e\u0301', 'ж', 'Ж', '🎉', '𝒜', '-', 'ab', 'abc', 'cab '];

  it.each([1, 2, 3, 4, 5, 6])('seed %i', (seed) => {
    const r = seededRandom(seed);
    const word = (max: number) => Array.from({ length: Math.floor(r() * max) }, () => UNITS[Math.floor(r() * UNITS.length)]).join('');
    // Lengths from empty to a few thousand units, so every set size occurs.
    const sizes = [4, 12, 40, 200, 1500];
    const fields = (): Fields => ({
      tags: Array.from({ length: Math.floor(r() * 3) }, () => word(6)),
      headline: word(sizes[Math.floor(r() * 3)]),
      phrases: word(sizes[Math.floor(r() * 3)]),
      drawing: word(sizes[Math.floor(r() * 3)]),
      body: word(sizes[Math.floor(r() * sizes.length)]),
    });
    const raw = Array.from({ length: 30 }, fields);
    const cards = raw.map(textOf);
    let matched = 0;
    for (let i = 0; i < 60; i++) {
      // Half the queries are cut from a card's own text, so they match somewhere.
      let query = word(9);
      if (i % 2 === 0) {
        const f = raw[Math.floor(r() * raw.length)];
        const sources = [...(f.tags ?? []), f.headline ?? '', f.phrases ?? '', f.drawing ?? '', f.body ?? ''];
        const source = sources[Math.floor(r() * sources.length)];
        const at = Math.floor(r() * source.length);
        query = source.slice(at, at + 1 + Math.floor(r() * 10));
      }
      const out = search(cards, query);
      expect(out, JSON.stringify(query)).toEqual(search(cards.map(plain), query));
      matched += out.length;
    }
    expect(matched).toBeGreaterThan(0);
  });
});

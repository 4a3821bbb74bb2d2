import { afterEach, expect, it } from 'vitest';
import { makeId, makeMindMapKey, resetIdCounters, setIdSources } from './ids';

afterEach(() => {
  setIdSources({});
  resetIdCounters();
});

// 1_700_000_000_000 ms is "loyw3v28" in base 36.
const NOW = 1_700_000_000_000;

it('counts per prefix, with the time and four random base-36 digits', () => {
  resetIdCounters();
  const randoms = [0.5, 0.123456789, 0, 0.9];
  setIdSources({ now: () => NOW, random: () => randoms.shift() ?? 0.9 });
  expect([makeId('c'), makeId('c'), makeId('g'), makeMindMapKey()]).toEqual([
    'c1-loyw3v28-i000',
    'c2-loyw3v28-4fzz',
    'g1-loyw3v28-0000',
    'map:loyw3v28weee',
  ]);
});

it('stays unique within a window even when the clock and the random source repeat', () => {
  resetIdCounters();
  setIdSources({ now: () => NOW, random: () => 0.25 });
  const ids = Array.from({ length: 50 }, () => makeId('c'));
  expect(new Set(ids).size).toBe(50);
});

it('makes well-formed ids from the real sources', () => {
  expect(makeId('tpl')).toMatch(/^tpl1-[0-9a-z]+-[0-9a-z]{4}$/);
});

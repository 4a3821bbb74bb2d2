import { afterEach, expect, it } from 'vitest';
import { makeId, makeMindMapKey, resetIdCounters, setIdSources } from './ids';

afterEach(() => {
  setIdSources({});
  resetIdCounters();
});

it('counts per prefix and encodes time and randomness in base 36', () => {
  resetIdCounters();
  const randoms = [0.5, 0.123456789, 0];
  setIdSources({ now: () => 1_700_000_000_000, random: () => randoms.shift() ?? 0.9 });
  const t = (1_700_000_000_000).toString(36);
  expect([makeId('c'), makeId('c'), makeId('g')]).toEqual([
    `c1-${t}-i000`,
    `c2-${t}-${(0.123456789).toString(36).slice(2, 6)}`,
    `g1-${t}-0000`,
  ]);
  expect(makeMindMapKey()).toMatch(new RegExp(`^map:${t}[0-9a-z]{4}$`));
});

it('makes well-formed ids from the real sources', () => {
  expect(makeId('tpl')).toMatch(/^tpl1-[0-9a-z]+-[0-9a-z]{4}$/);
});

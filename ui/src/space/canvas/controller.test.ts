import { describe, expect, it } from 'vitest';
import { cardsDidNotFit } from './controller';

describe('leftover toast', () => {
  it.each([
    [2, 'globe', "2 cards didn't fit — Globe is full (28)."],
    [1, 'globe', "1 card didn't fit — Globe is full (28)."],
    [1, 'cube', "1 card didn't fit — Cube is full (6)."],
    [4, 'cube', "4 cards didn't fit — Cube is full (6)."],
  ] as const)('%i leftover on a %s', (n, host, text) => {
    expect(cardsDidNotFit(n, host)).toBe(text);
  });
});

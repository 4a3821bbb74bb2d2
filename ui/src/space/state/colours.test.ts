import { describe, expect, it } from 'vitest';
import { PALETTE, isHexColour, normaliseHexInput, themeNeutralColour } from './colours';

describe('colours', () => {
  it.each([
    ['#F0F', '#f0f'],
    ['F0F', '#f0f'],
    [' #A1B2C3 ', '#a1b2c3'],
    ['a1b2c3', '#a1b2c3'],
    ['#ff', null],
    ['#ff00', null],
    ['#12345g', null],
    ['##fff', null],
    ['red', null],
    ['', null],
  ])('hex input %j is stored as %j', (input, stored) => {
    expect(normaliseHexInput(input)).toBe(stored);
  });

  it('knows every palette colour as a hex colour', () => {
    expect(PALETTE.every((c) => isHexColour(c.hex))).toBe(true);
    expect(PALETTE).toHaveLength(13);
  });

  it.each([
    ['#000000', '#ffffff', '#000000'],
    ['#111', '#ffffff', '#000000'],
    ['#FFF', '#ffffff', '#000000'],
    ['#FfFfFf', '#ffffff', '#000000'],
    ['#111111', '#ffffff', '#000000'],
    ['#222222', '#222222', '#222222'],
    ['#FF7A00', '#FF7A00', '#FF7A00'],
    ['none', 'none', 'none'],
  ])('%s draws as %s in space and %s on paper', (stored, space, paper) => {
    expect(themeNeutralColour(stored, 'space')).toBe(space);
    expect(themeNeutralColour(stored, 'paper')).toBe(paper);
  });
});

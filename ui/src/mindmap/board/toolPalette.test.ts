import { describe, expect, it } from 'vitest';
import { clampPalette, paletteStart } from './toolPalette';

describe('tool palette placement', () => {
  it.each([
    [900, { left: 30, top: 352 }],
    [300, { left: 30, top: 90 }],
  ])('opens in a window %i high at %j', (h, at) => expect(paletteStart(h)).toEqual(at));

  it.each([
    [[-50, -10], { left: 0, top: 0 }],
    [[2000, 2000], { left: 1280 - 196, top: 800 - 196 }],
    [[100, 200], { left: 100, top: 200 }],
  ])('dragged to %j stays inside the window', ([l, t], at) => expect(clampPalette(l, t, 1280, 800)).toEqual(at));
});

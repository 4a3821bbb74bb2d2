import { describe, expect, it } from 'vitest';
import { buttonOffset, clampPalette, initialPalettePosition } from './paletteGeometry';

describe('palette geometry', () => {
  it.each([
    [1200, 800, { x: 512, y: 312 }],
    [150, 200, { x: 20, y: 80 }],
  ])('starts centred in a %i × %i window, never closer than 20 / 80 px', (w, h, expected) => {
    expect(initialPalettePosition(w, h)).toEqual(expected);
  });

  it.each([
    [{ x: -40, y: 10 }, { x: 0, y: 56 }],
    [{ x: 5000, y: 5000 }, { x: 1200 - 176, y: 800 - 176 }],
    [{ x: 300, y: 300 }, { x: 300, y: 300 }],
  ])('keeps %j inside the window and below the header', (p, expected) => {
    expect(clampPalette(p, 1200, 800)).toEqual(expected);
  });

  it('puts the first button on top and the others clockwise', () => {
    const first = buttonOffset(0);
    const second = buttonOffset(1);
    const fourth = buttonOffset(3);
    expect(first.x).toBeCloseTo(0);
    expect(first.y).toBeCloseTo(-58);
    expect(second.x).toBeGreaterThan(0);
    expect(second.y).toBeLessThan(0);
    expect(fourth.x).toBeCloseTo(0);
    expect(fourth.y).toBeCloseTo(58);
  });
});

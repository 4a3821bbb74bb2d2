import { describe, expect, it } from 'vitest';
import { frameAround } from '../e2e/tourPictures/framing';

const WINDOW = { width: 1280, height: 720 };
const ASPECT = 302 / 170;

describe('frameAround', () => {
  it.each([
    ['a small element in the middle', { x: 600, y: 340, width: 40, height: 20 }],
    ['a tall element', { x: 500, y: 100, width: 100, height: 500 }],
    ['an element at the top left corner', { x: 0, y: 0, width: 120, height: 40 }],
    ['an element at the bottom right corner', { x: 1200, y: 680, width: 80, height: 40 }],
    ['an element larger than the window', { x: -50, y: -50, width: 1400, height: 900 }],
  ])('keeps %s inside the window at the picture’s shape', (_name, focus) => {
    const box = frameAround(focus, WINDOW, ASPECT, 560);
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.y).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(WINDOW.width);
    expect(box.y + box.height).toBeLessThanOrEqual(WINDOW.height);
    expect(Math.abs(box.width / box.height - ASPECT)).toBeLessThan(0.01);
  });

  it('holds the whole element with its margin when it fits', () => {
    const focus = { x: 400, y: 200, width: 500, height: 300 };
    const box = frameAround(focus, WINDOW, ASPECT, 560, 24);
    expect(box.x).toBeLessThanOrEqual(focus.x - 24);
    expect(box.y).toBeLessThanOrEqual(focus.y - 24);
    expect(box.x + box.width).toBeGreaterThanOrEqual(focus.x + focus.width + 24);
    expect(box.y + box.height).toBeGreaterThanOrEqual(focus.y + focus.height + 24 - 1);
  });

  it('never cuts narrower than the minimum, so small parts keep their surroundings', () => {
    expect(frameAround({ x: 600, y: 340, width: 10, height: 10 }, WINDOW, ASPECT, 560).width).toBe(560);
  });
});

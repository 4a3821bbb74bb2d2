import { describe, expect, it } from 'vitest';
import { chipPlace, constellationLines, edgeLine, thumbStack, type Circle } from './overlayGeometry';

const circle = (x: number, y: number, r = 75): Circle => ({ centre: { x, y }, r });

describe('constellation lines', () => {
  it.each([
    ['10 apart edge to edge: joined', 160, 1],
    ['8 apart: joined', 158, 1],
    ['6 apart: not joined', 156, 0],
    ['overlapping: not joined', 100, 0],
  ])('%s', (_n, dx, lines) => {
    expect(constellationLines([circle(100, 300), circle(100 + dx, 300)])).toHaveLength(lines);
  });

  it('runs from circle edge to circle edge', () => {
    expect(edgeLine(circle(0, 0), circle(200, 0, 28), 8)).toEqual({ from: { x: 75, y: 0 }, to: { x: 172, y: 0 } });
  });

  it('joins every pair of three globes once; one globe gets none', () => {
    expect(constellationLines([circle(0, 0), circle(400, 0), circle(0, 400)])).toHaveLength(3);
    expect(constellationLines([circle(0, 0)])).toEqual([]);
  });
});

describe('thumbnail stacks', () => {
  it('stacks upward from 24 above the circle for a globe in the lower part of the canvas', () => {
    const [a, b] = thumbStack(circle(500, 700), ['a', 'b'], 1000);
    expect(a).toMatchObject({ left: 422, top: 700 - 75 - 24 - 60 });
    expect(b.top).toBe(a.top - 68);
    expect(a.line).toEqual({ from: { x: 500, y: 601 }, to: { x: 500, y: 625 } });
  });

  it('stacks downward from 24 below the circle for a globe high on the canvas', () => {
    const [a, b] = thumbStack(circle(500, 200), ['a', 'b'], 1000);
    expect(a.top).toBe(200 + 75 + 24);
    expect(b.top).toBe(a.top + 68);
    expect(a.line).toEqual({ from: { x: 500, y: 299 }, to: { x: 500, y: 275 } });
  });
});

describe('name chips', () => {
  it.each([
    ['left of 65 %: chip on the right', 600, { x: 693, side: 'right' }],
    ['right of 65 %: chip on the left', 1100, { x: 1007, side: 'left' }],
  ])('%s', (_n, x, expected) => {
    expect(chipPlace(circle(x, 300), 1600)).toEqual({ ...expected, y: 300 });
  });
});

import { describe, expect, it } from 'vitest';
import { armResize, arrowHead, axisResize, iconResize, lineEnd, portResize, signResize, templateResize } from './resize';

describe('resize rules', () => {
  it.each([
    ['sign grows by dx + dy', signResize(56, 10, 4), 70],
    ['sign stops at 240', signResize(200, 100, 100), 240],
    ['sign stops at 12', signResize(20, -30, 0), 12],
    ['icon grows by half of dx + dy', iconResize(110, 20, 10), 125],
    ['icon stops at 36', iconResize(40, -50, -50), 36],
    ['port converts to stage units', portResize(240, 30, 30, 0.5), 300],
    ['port stops at 560', portResize(500, 300, 300, 1), 560],
    ['orbit axis is twice the distance', axisResize(900, 800, 0.5), 400],
    ['orbit axis stops at 90', axisResize(810, 800, 1), 90],
    ['xy arm right', armResize('R', { x: 950, y: 0 }, { x: 800, y: 0 }, 1), 150],
    ['xy arm up counts upward', armResize('U', { x: 0, y: 400 }, { x: 0, y: 500 }, 0.5), 200],
    ['xy arm stops at 30', armResize('L', { x: 900, y: 0 }, { x: 800, y: 0 }, 1), 30],
  ])('%s', (_label, got, expected) => {
    expect(got).toBe(expected);
  });

  it.each([
    ['a "todo" resized diagonally keeps its height', { kind: 'todo', w: 260, h: 120 }, 40, 60, 1, { w: 320, h: 120 }],
    ['a "todo" stops at 520', { kind: 'todo', w: 500, h: 120 }, 100, 0, 1, { w: 520, h: 120 }],
    ['a "pop" stays round', { kind: 'pop', w: 180, h: 180 }, 10, 30, 0.5, { w: 240, h: 240 }],
    ['other kinds take dx and dy', { kind: 'blank-box', w: 280, h: 220 }, 15, -30, 0.75, { w: 300, h: 180 }],
    ['other kinds stop at their ranges', { kind: 'calendar-grid', w: 620, h: 400 }, -1000, 1000, 1, { w: 140, h: 1050 }],
  ] as const)('%s', (_label, t, dx, dy, s, expected) => {
    expect(templateResize(t, dx, dy, s)).toEqual(expected);
  });

  it('a line end dragged beyond 800 units stops at 800', () => {
    expect(lineEnd({ x: 800 + 2000, y: 500 - 100 }, { x: 800, y: 500 }, 1)).toEqual({ x: 800, y: -100 });
    expect(lineEnd({ x: 0, y: 500 }, { x: 800, y: 500 }, 0.5)).toEqual({ x: -800, y: 0 });
  });

  it('an arrowhead sits 8 units back along the line and 5 to each side', () => {
    expect(arrowHead({ x: -140, y: 0 }, { x: 140, y: 0 })).toBe('132.00,5.00 140.00,0.00 132.00,-5.00');
  });
});

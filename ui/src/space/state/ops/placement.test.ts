import { describe, expect, it } from 'vitest';
import { besideSpot, freeSpot, groupFit, spaceMoonAngles, spaceOrbitPhases } from './placement';

const cellCentre = (column: number, row: number) => ({ x: (column + 0.5) / 4, y: (row + 0.5) / 3 });
const allCells = Array.from({ length: 12 }, (_, i) => cellCentre(i % 4, Math.floor(i / 4)));

describe('freeSpot', () => {
  it.each([
    ['centre-first, empty stage', 'centre-first', [], cellCentre(1, 1)],
    ['centre-first, middle taken', 'centre-first', [cellCentre(1, 1), cellCentre(2, 1)], cellCentre(0, 1)],
    ['centre-first, whole middle row taken', 'centre-first', [0, 1, 2, 3].map((c) => cellCentre(c, 1)), cellCentre(1, 0)],
    ['corner-first, empty stage', 'corner-first', [], cellCentre(0, 0)],
    ['corner-first, two corners taken', 'corner-first', [cellCentre(0, 0), cellCentre(3, 0)], cellCentre(0, 2)],
    // Items off the stage still occupy the edge cell they are clamped into.
    ['out-of-range positions clamp into cells', 'corner-first', [{ x: -0.3, y: -2 }], cellCentre(3, 0)],
    ['x = 1 lands in the last column', 'corner-first', [{ x: 0, y: 0 }, { x: 1, y: 0.1 }], cellCentre(0, 2)],
  ] as const)('%s', (_name, order, items, expected) => {
    expect(freeSpot(items, order)).toEqual(expected);
  });

  it('scatters around the middle when every cell is taken (centre-first)', () => {
    const draws = [0, 0.999];
    let i = 0;
    const spot = freeSpot(allCells, 'centre-first', () => draws[i++]);
    expect(spot.x).toBeCloseTo(0.3);
    expect(spot.y).toBeCloseTo(0.4 + 0.499 * 0.3);
  });

  it('falls back to the centre when every cell is taken (corner-first)', () => {
    expect(freeSpot(allCells, 'corner-first', () => 0)).toEqual({ x: 0.5, y: 0.5 });
  });
});

describe('groupFit', () => {
  it.each([
    {
      name: 'three cards onto a globe holding 27: one fits',
      dropped: ['t1', 't2', 't3'],
      host: Array.from({ length: 27 }, (_, i) => `g${i}`),
      capacity: 28,
      fitting: ['t1'],
      leftover: ['t2', 't3'],
    },
    {
      name: 'five cards onto a cube holding 3: the first three fit',
      dropped: ['t1', 't2', 't3', 't4', 't5'],
      host: ['c1', 'c2', 'c3'],
      capacity: 6,
      fitting: ['t1', 't2', 't3'],
      leftover: ['t4', 't5'],
    },
    {
      name: 'cards already on a full host always fit and move to the end',
      dropped: ['c1', 't1'],
      host: ['c1', 'c2', 'c3', 'c4', 'c5', 'c6'],
      capacity: 6,
      fitting: ['c1'],
      leftover: ['t1'],
    },
    {
      name: 'repeats are walked once',
      dropped: ['t1', 't1', 't2'],
      host: ['c1', 'c2', 'c3', 'c4'],
      capacity: 6,
      fitting: ['t1', 't2'],
      leftover: [],
    },
  ])('$name', ({ dropped, host, capacity, fitting, leftover }) => {
    const fit = groupFit(dropped, host, capacity);
    expect(fit.fitting).toEqual(fitting);
    expect(fit.leftover).toEqual(leftover);
    expect(fit.cardIds).toEqual([...host.filter((id) => !fitting.includes(id)), ...fitting]);
    expect(fit.cardIds.length).toBeLessThanOrEqual(capacity);
  });

  it('cuts an over-full host list to the capacity', () => {
    const host = ['a', 'b', 'c', 'd', 'e', 'f', 'g'];
    expect(groupFit(['a'], host, 6).cardIds).toEqual(['b', 'c', 'd', 'e', 'f', 'g']);
  });
});

describe('even spacing', () => {
  it('a new moon keeps its angle and the old one moves opposite', () => {
    const spaced = spaceMoonAngles(Math.PI / 2, [0]);
    expect(spaced.joining).toBeCloseTo(Math.PI / 2);
    expect(spaced.others[0]).toBeCloseTo(Math.PI / 2 + Math.PI);
  });

  it('keeps the circular order of the others, starting after the joining angle', () => {
    // Offsets from 1: 5 → 4, 2 → 1, 1 (equal to the start) → 0 but after the joining item.
    const spaced = spaceMoonAngles(1, [5, 2, 1]);
    const step = (2 * Math.PI) / 4;
    expect(spaced.joining).toBeCloseTo(1);
    expect(spaced.others[2]).toBeCloseTo(1 + step);
    expect(spaced.others[1]).toBeCloseTo(1 + 2 * step);
    expect(spaced.others[0]).toBeCloseTo(1 + 3 * step);
  });

  it('orbit phases wrap into [0, 1)', () => {
    const spaced = spaceOrbitPhases(0.75, [0.8, 0.1]);
    expect(spaced.joining).toBeCloseTo(0.75);
    // 0.8 comes next after 0.75, then 0.1 (offset 0.35).
    expect(spaced.others[0]).toBeCloseTo((0.75 + 1 / 3) % 1);
    expect(spaced.others[1]).toBeCloseTo((0.75 + 2 / 3) % 1);
  });
});

describe('a spot beside an item', () => {
  it.each([
    ['right when free', { x: 0.5, y: 0.5 }, [], { x: 0.62, y: 0.5 }],
    ['left at the right edge', { x: 0.93, y: 0.5 }, [], { x: 0.81, y: 0.5 }],
    ['below when both sides are taken', { x: 0.5, y: 0.3 }, [{ x: 0.62, y: 0.3 }, { x: 0.38, y: 0.35 }], { x: 0.5, y: 0.52 }],
    ['a diagonal when the four sides are taken', { x: 0.5, y: 0.5 }, [{ x: 0.6, y: 0.5 }, { x: 0.4, y: 0.5 }, { x: 0.5, y: 0.7 }, { x: 0.5, y: 0.3 }], { x: 0.62, y: 0.72 }],
  ])('%s', (_name, source, items, expected) => {
    const p = besideSpot(source, items);
    expect(p?.x).toBeCloseTo(expected.x);
    expect(p?.y).toBeCloseTo(expected.y);
  });

  it('gives up when every side is taken, so the caller falls back', () => {
    const ring = [-1, 0, 1].flatMap((dx) => [-1, 0, 1].map((dy) => ({ x: 0.5 + dx * 0.12, y: 0.5 + dy * 0.22 })));
    expect(besideSpot({ x: 0.5, y: 0.5 }, ring)).toBeNull();
  });
});

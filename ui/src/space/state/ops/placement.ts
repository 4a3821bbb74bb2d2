// Geometry rules shared by the operations: where a new item goes, how many
// dropped cards a host takes, how moons and orbit riders share their circle,
// and the ranges items are kept in.

import type { Id } from '../types';
import { clamp, type RandomSource } from './common';

export interface Point {
  x: number;
  y: number;
}

/** (column, row) cells of the 4 × 3 stage grid, in the order they are tried. */
const CENTRE_FIRST: readonly (readonly [number, number])[] = [
  [1, 1], [2, 1], [0, 1], [3, 1],
  [1, 0], [2, 0], [0, 0], [3, 0],
  [1, 2], [2, 2], [0, 2], [3, 2],
];
const CORNER_FIRST: readonly (readonly [number, number])[] = [
  [0, 0], [3, 0], [0, 2], [3, 2],
  [1, 0], [2, 0], [1, 2], [2, 2],
  [0, 1], [3, 1], [1, 1], [2, 1],
];

export type PlacementOrder = 'centre-first' | 'corner-first';

function cellOf(p: Point): string {
  const column = clamp(Math.floor(4 * p.x), 0, 3);
  const row = clamp(Math.floor(3 * p.y), 0, 2);
  return `${column},${row}`;
}

/**
 * The centre of the first free cell of the order among the given items.
 * With every cell taken, centre-first scatters around the middle and
 * corner-first falls back to the centre.
 */
export function freeSpot(items: readonly Point[], order: PlacementOrder, random: RandomSource = Math.random): Point {
  const taken = new Set(items.filter((p) => Number.isFinite(p.x) && Number.isFinite(p.y)).map(cellOf));
  const cells = order === 'centre-first' ? CENTRE_FIRST : CORNER_FIRST;
  for (const [column, row] of cells) {
    if (!taken.has(`${column},${row}`)) return { x: (column + 0.5) / 4, y: (row + 0.5) / 3 };
  }
  if (order === 'corner-first') return { x: 0.5, y: 0.5 };
  const r1 = random();
  const r2 = random();
  return { x: 0.5 + (r1 - 0.5) * 0.4, y: 0.4 + (r2 - 0.5) * 0.3 };
}

export interface GroupFit {
  /** Cards that go onto the host, in walking order. */
  fitting: Id[];
  /** Cards that did not fit; they stay where they were. */
  leftover: Id[];
  /** The host's new card list. */
  cardIds: Id[];
}

/** Cards dropped together on a host holding `hostCardIds` with room for `capacity`. */
export function groupFit(dropped: readonly Id[], hostCardIds: readonly Id[], capacity: number): GroupFit {
  const onHost = new Set(hostCardIds);
  const seen = new Set<Id>();
  const fitting: Id[] = [];
  const leftover: Id[] = [];
  let free = capacity - hostCardIds.length;
  for (const id of dropped) {
    if (seen.has(id)) continue;
    seen.add(id);
    if (onHost.has(id)) {
      fitting.push(id);
    } else if (free > 0) {
      fitting.push(id);
      free -= 1;
    } else {
      leftover.push(id);
    }
  }
  const fitSet = new Set(fitting);
  const cardIds = [...hostCardIds.filter((id) => !fitSet.has(id)), ...fitting].slice(0, capacity);
  return { fitting, leftover, cardIds };
}

const TWO_PI = 2 * Math.PI;

function positiveMod(value: number, modulus: number): number {
  const r = value % modulus;
  return r < 0 ? r + modulus : r;
}

/**
 * Spreads a joining item and the others evenly from `start`, keeping their
 * circular order. `others` are the current values of the other members, in
 * the order they are listed (globes first, then cubes). Returns the new value
 * of the joining item and of each other member, in input order.
 */
function spread(
  start: number,
  others: readonly number[],
  period: number,
  place: (i: number, n: number) => number,
): { joining: number; others: number[] } {
  const members = [{ index: -1, offset: 0 }, ...others.map((v, index) => ({ index, offset: positiveMod(v - start, period) }))];
  // Array.prototype.sort is stable, so the joining item stays first among equal offsets.
  members.sort((a, b) => a.offset - b.offset);
  const n = members.length;
  const result = { joining: start, others: others.slice() };
  members.forEach((m, i) => {
    const value = place(i, n);
    if (m.index < 0) result.joining = value;
    else result.others[m.index] = value;
  });
  return result;
}

/** Moon angles (radians) after an item joins at `start`. */
export function spaceMoonAngles(start: number, otherAngles: readonly number[]): { joining: number; others: number[] } {
  return spread(start, otherAngles, TWO_PI, (i, n) => start + (i * TWO_PI) / n);
}

/** Orbit phases (0 ≤ phase < 1) after an item joins at `start`. */
export function spaceOrbitPhases(start: number, otherPhases: readonly number[]): { joining: number; others: number[] } {
  return spread(start, otherPhases, 1, (i, n) => positiveMod(start + i / n, 1));
}

export interface Range2D {
  x: readonly [number, number];
  y: readonly [number, number];
}

/** Where items of each kind are kept when dragged or moved as part of a selection. */
export const MOVE_RANGES = {
  globe: { x: [0.02, 0.98], y: [0.04, 0.92] },
  icon: { x: [0.01, 0.99], y: [0.02, 0.92] },
  cube: { x: [0.01, 0.99], y: [0.02, 0.92] },
  template: { x: [0.01, 0.99], y: [0.02, 0.98] },
  sign: { x: [0, 1], y: [0, 1] },
  spacePort: { x: [0.03, 0.97], y: [0.03, 0.9] },
} as const satisfies Record<string, Range2D>;

export function clampInto(p: Point, range: Range2D): Point {
  return { x: clamp(p.x, range.x[0], range.x[1]), y: clamp(p.y, range.y[0], range.y[1]) };
}

// A gallery globe's box is 165 × 200 units on a stage at least 1600 × 1000:
// centres this far apart in both directions never overlap.
const CLEAR_X = 0.11;
const CLEAR_Y = 0.21;

const BESIDE: readonly (readonly [number, number])[] = [
  [1, 0], [-1, 0], [0, 1], [0, -1], [1, 1], [-1, 1], [1, -1], [-1, -1],
];

function overlaps(p: Point, items: readonly Point[]): boolean {
  return items.some((q) => Math.abs(q.x - p.x) < CLEAR_X && Math.abs(q.y - p.y) < CLEAR_Y);
}

/**
 * A spot next to `source` (right, left, below, above, then the diagonals)
 * where a copy covers no other item, kept inside 0.05..0.95; null when
 * every side is taken.
 */
export function besideSpot(source: Point, items: readonly Point[]): Point | null {
  for (const [dx, dy] of BESIDE) {
    const p = { x: source.x + dx * (CLEAR_X + 0.01), y: source.y + dy * (CLEAR_Y + 0.01) };
    if (p.x < 0.05 || p.x > 0.95 || p.y < 0.05 || p.y > 0.95) continue;
    if (!overlaps(p, items)) return p;
  }
  return null;
}

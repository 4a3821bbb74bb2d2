// Where the card tiles sit on a globe: on the sphere (equator row for a few
// cards, a golden-angle spiral for more) or flat in the unpacked grid.

import { MAX_GLOBE_CARDS } from '../../state/limits';

export interface SpherePosition {
  /** Degrees. */
  lat: number;
  /** Degrees. */
  lon: number;
}

const DEG = 180 / Math.PI;
const GOLDEN_ANGLE = Math.PI * (3 - Math.sqrt(5));

/** Latitude and longitude of each of n tiles. */
export function tilePositions(n: number): SpherePosition[] {
  const count = Math.max(0, Math.floor(n));
  if (count === 0) return [];
  if (count <= 4) {
    if (count === 1) return [{ lat: 0, lon: 0 }];
    return Array.from({ length: count }, (_, i) => ({ lat: 0, lon: -75 + (i / (count - 1)) * 150 }));
  }
  return Array.from({ length: count }, (_, i) => {
    const y = 1 - (2 * i) / (count - 1);
    const r = Math.sqrt(Math.max(0, 1 - y * y));
    const theta = GOLDEN_ANGLE * i + Math.PI / 2;
    const x = Math.cos(theta) * r;
    const z = Math.sin(theta) * r;
    return { lat: Math.asin(y) * DEG, lon: Math.atan2(x, z) * DEG };
  });
}

/** The CSS transform that puts a tile at `p` on a sphere of radius `radius`. */
export function tileTransform(p: SpherePosition, radius: number): string {
  return `rotateY(${round(p.lon)}deg) rotateX(${round(-p.lat)}deg) translateZ(${radius}px)`;
}

/** Tiles drawn on the sphere: a private globe always shows a full set of blanks, hiding its count. */
export function sphereTileCount(cardCount: number, isPrivate: boolean): number {
  return isPrivate ? MAX_GLOBE_CARDS : cardCount;
}

export const GRID_GAP = 14;

export interface GridShape {
  columns: number;
  rows: number;
}

/** Columns and rows of the unpacked grid for n cards. */
export function gridShape(n: number): GridShape {
  const count = Math.max(1, n);
  const columns = Math.min(6, Math.max(3, Math.ceil(Math.sqrt(count * 1.6))));
  return { columns, rows: Math.ceil(count / columns) };
}

export interface GridCell {
  column: number;
  row: number;
  /** Tile centre relative to the grid's centre. */
  x: number;
  y: number;
}

/** Cell of tile i in a grid of n tiles of w × h, centred on (0, 0). */
export function gridCell(i: number, n: number, w: number, h: number, gap = GRID_GAP): GridCell {
  const { columns, rows } = gridShape(n);
  const column = i % columns;
  const row = Math.floor(i / columns);
  const totalW = columns * w + (columns - 1) * gap;
  const totalH = rows * h + (rows - 1) * gap;
  return {
    column,
    row,
    x: -totalW / 2 + column * (w + gap) + w / 2,
    y: -totalH / 2 + row * (h + gap) + h / 2,
  };
}

/** The insertion gap for a pointer over tile `index`: before it on its left half, after it on its right. */
export function gapAt(index: number, rightHalf: boolean): number {
  return rightHalf ? index + 1 : index;
}

/** Where a card dragged from index `from` to gap `gap` ends up; null when it stays. */
export function reorderTarget(from: number, gap: number): number | null {
  const to = gap > from ? gap - 1 : gap;
  return to === from ? null : to;
}

function round(v: number): number {
  return Math.round(v * 1000) / 1000;
}

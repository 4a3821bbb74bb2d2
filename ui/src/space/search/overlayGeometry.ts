// Where the search marks go on the gallery: constellation lines between
// matched globes, the stacks of match thumbnails with their connectors, name
// chips and moon lines. Stage units throughout; pure.

import type { Id } from '../state/types';
import type { CardResult, SearchResult } from './matching';

export interface Point {
  x: number;
  y: number;
}

export interface Circle {
  centre: Point;
  r: number;
}

export interface Segment {
  from: Point;
  to: Point;
}

export const GLOBE_RADIUS = { gallery: 75, small: 28 } as const;
export const CUBE_RADIUS = { free: 42, bound: 32 } as const;
export const CONSTELLATION_MIN_GAP = 8;
export const MOON_LINE_MIN_GAP = 4;
export const THUMB = { w: 156, h: 60, gap: 8, offset: 24 } as const;
export const CHIP_OFFSET = 18;

/** The line joining two circles edge to edge, or null when they are closer than `minGap`. */
export function edgeLine(a: Circle, b: Circle, minGap: number): Segment | null {
  const dx = b.centre.x - a.centre.x;
  const dy = b.centre.y - a.centre.y;
  const d = Math.hypot(dx, dy);
  if (!(d - a.r - b.r >= minGap)) return null;
  const ux = dx / d;
  const uy = dy / d;
  return {
    from: { x: a.centre.x + ux * a.r, y: a.centre.y + uy * a.r },
    to: { x: b.centre.x - ux * b.r, y: b.centre.y - uy * b.r },
  };
}

/** Every pair of the globes' circles, in order, once. */
export function constellationLines(circles: readonly Circle[]): Segment[] {
  if (circles.length < 2) return [];
  const out: Segment[] = [];
  for (let i = 0; i < circles.length; i++) {
    for (let j = i + 1; j < circles.length; j++) {
      const line = edgeLine(circles[i], circles[j], CONSTELLATION_MIN_GAP);
      if (line) out.push(line);
    }
  }
  return out;
}

export interface ThumbPlace {
  cardId: Id;
  left: number;
  top: number;
  /** From the middle of the thumbnail's edge nearest the globe to the globe's top or bottom point. */
  line: Segment;
}

/**
 * One thumbnail per card result, stacked upward from above the circle when
 * the globe sits in the lower part of the canvas (below 40 % of its height
 * from the top), else downward from below it.
 */
export function thumbStack(circle: Circle, cardIds: readonly Id[], stageHeight: number): ThumbPlace[] {
  const up = circle.centre.y > 0.4 * stageHeight;
  const left = circle.centre.x - THUMB.w / 2;
  const edgeY = up ? circle.centre.y - circle.r : circle.centre.y + circle.r;
  return cardIds.map((cardId, i) => {
    const step = i * (THUMB.h + THUMB.gap);
    const top = up ? edgeY - THUMB.offset - THUMB.h - step : edgeY + THUMB.offset + step;
    const nearY = up ? top + THUMB.h : top;
    return { cardId, left, top, line: { from: { x: circle.centre.x, y: nearY }, to: { x: circle.centre.x, y: edgeY } } };
  });
}

export interface ChipPlace {
  /** The chip's anchor: its left edge (side "right") or its right edge (side "left"), vertically centred. */
  x: number;
  y: number;
  side: 'left' | 'right';
}

/** A chip 18 units outside the circle, on the left when the centre lies right of 65 % of the width. */
export function chipPlace(circle: Circle, stageWidth: number): ChipPlace {
  const left = circle.centre.x > 0.65 * stageWidth;
  const x = left ? circle.centre.x - circle.r - CHIP_OFFSET : circle.centre.x + circle.r + CHIP_OFFSET;
  return { x, y: circle.centre.y, side: left ? 'left' : 'right' };
}

/** Card results grouped by the globe holding them, in result order. */
export function cardsByGlobe(results: readonly SearchResult[]): Map<Id, CardResult[]> {
  const out = new Map<Id, CardResult[]>();
  for (const r of results) {
    if (r.kind !== 'card' || r.globeId === null) continue;
    const list = out.get(r.globeId) ?? [];
    list.push(r);
    out.set(r.globeId, list);
  }
  return out;
}

/** Globes with a globe result or a card result, in the order they first occur. */
export function matchedGlobeIds(results: readonly SearchResult[]): Id[] {
  const out: Id[] = [];
  for (const r of results) if (r.globeId !== null && !out.includes(r.globeId)) out.push(r.globeId);
  return out;
}

export function matchedCubeIds(results: readonly SearchResult[]): Id[] {
  const out: Id[] = [];
  for (const r of results) if (r.kind === 'card' && r.cubeId !== null && !out.includes(r.cubeId)) out.push(r.cubeId);
  return out;
}

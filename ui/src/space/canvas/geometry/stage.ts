// The stage: a logical area of at least 1600 × 1000 units, scaled to fit the
// window below the header and right of the Index inset, drawn from the
// canvas area's top-left corner.

import { STAGE_UNITS_X, STAGE_UNITS_Y } from '../../state/limits';

export const HEADER_HEIGHT = 56;
export const INDEX_INSET = 280;

export interface Stage {
  /** Screen pixels per stage unit. */
  scale: number;
  /** Stage units. */
  width: number;
  height: number;
}

export function computeStage(innerWidth: number, innerHeight: number, inset: number): Stage {
  const w = innerWidth - inset;
  const h = innerHeight - HEADER_HEIGHT;
  const s = Math.min(w / STAGE_UNITS_X, h / STAGE_UNITS_Y, 1);
  if (!Number.isFinite(s) || s <= 0) return { scale: 1, width: STAGE_UNITS_X, height: STAGE_UNITS_Y };
  return { scale: s, width: w / s, height: h / s };
}

/** A normalised position as a point in stage units. */
export function toStage(stage: Stage, x: number, y: number): { x: number; y: number } {
  return { x: x * stage.width, y: y * stage.height };
}

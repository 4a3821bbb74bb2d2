// New sizes while a resize handle is dragged. dx, dy are the pointer's
// movement in window pixels; dividing by the stage scale s gives stage units
// where the rule asks for it. Results are rounded.

import type { Arm } from '../../state/ops';
import type { Template } from '../../state/types';

const clampRound = (v: number, min: number, max: number) => Math.round(Math.min(max, Math.max(min, v)));

export function signResize(start: number, dx: number, dy: number): number {
  return clampRound(start + dx + dy, 12, 240);
}

export function iconResize(start: number, dx: number, dy: number): number {
  return clampRound(start + (dx + dy) / 2, 36, 280);
}

export function portResize(start: number, dx: number, dy: number, s: number): number {
  return clampRound(start + (dx + dy) / 2 / s, 150, 560);
}

/** A template's corner handle. */
export function templateResize(t: Pick<Template, 'kind' | 'w' | 'h'>, dx: number, dy: number, s: number): { w: number; h: number } {
  if (t.kind === 'todo') return { w: clampRound(t.w + Math.max(dx, dy) / s, 200, 520), h: t.h };
  if (t.kind === 'pop') {
    const side = clampRound(t.w + Math.max(dx, dy) / s, 60, 640);
    return { w: side, h: side };
  }
  return { w: clampRound(t.w + dx / s, 140, 1500), h: clampRound(t.h + dy / s, 90, 1050) };
}

/** An axis handle (orbit): twice the pointer's distance from the centre on that axis. */
export function axisResize(pointer: number, centre: number, s: number): number {
  return clampRound((2 * Math.abs(pointer - centre)) / s, 90, 1600);
}

const ARM_DIRECTION: Readonly<Record<Arm, readonly [number, number]>> = { R: [1, 0], L: [-1, 0], D: [0, 1], U: [0, -1] };

/** An "xy-graph" arm: the pointer's signed distance from the centre along the arm. */
export function armResize(arm: Arm, pointer: { x: number; y: number }, centre: { x: number; y: number }, s: number): number {
  const [ux, uy] = ARM_DIRECTION[arm];
  return clampRound(((pointer.x - centre.x) * ux + (pointer.y - centre.y) * uy) / s, 30, 800);
}

/** A "line" end point relative to the centre. */
export function lineEnd(pointer: { x: number; y: number }, centre: { x: number; y: number }, s: number): { x: number; y: number } {
  return { x: clampRound((pointer.x - centre.x) / s, -800, 800), y: clampRound((pointer.y - centre.y) / s, -800, 800) };
}

/** Arrowhead polyline at `end`, pointing away from `from`: 8 units back along the line, 5 to each side. */
export function arrowHead(from: { x: number; y: number }, end: { x: number; y: number }): string {
  const len = Math.hypot(end.x - from.x, end.y - from.y) || 1;
  const ux = (end.x - from.x) / len;
  const uy = (end.y - from.y) / len;
  const nx = -uy;
  const ny = ux;
  const p = (side: number) => `${(end.x - 8 * ux + side * nx).toFixed(2)},${(end.y - 8 * uy + side * ny).toFixed(2)}`;
  return `${p(5)} ${end.x.toFixed(2)},${end.y.toFixed(2)} ${p(-5)}`;
}

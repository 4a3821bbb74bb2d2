// Where bound globes and cubes are drawn: around an icon, at a port slot, on
// a host's moon circle or on an orbit template's ellipse. Lengths are stage units.

import { MOON_RADIUS } from './sizes';

export interface Vec {
  x: number;
  y: number;
}

/** Angle of the i-th of n globes attached to one icon (ordered by id). */
export function attachmentAngle(i: number, n: number): number {
  if (n <= 4) return [0, Math.PI, Math.PI / 2, -Math.PI / 2][i] ?? 0;
  return (2 * Math.PI * i) / n;
}

/** Distance of attached globes from their icon for a canvas area of w × h. */
export function attachmentDistance(areaW: number, areaH: number): number {
  return Math.min(110, Math.max(85, 0.085 * Math.min(areaW, areaH)));
}

export function attachmentOffset(i: number, n: number, distance: number): Vec {
  const a = attachmentAngle(i, n);
  return { x: Math.cos(a) * distance, y: Math.sin(a) * distance };
}

export const PORT_DEFAULT_SIZE = 240;
export const DOCK_GAP = 85;

/** Unit vector from a port's centre towards slot 0..3 (upper left, upper right, lower right, lower left). */
export function slotDirection(slot: number): Vec {
  const theta = ((90 * slot - 45) * Math.PI) / 180;
  return { x: Math.sin(theta), y: -Math.cos(theta) };
}

/** Distance of a slot's collar from the port's centre at the given port size. */
export function slotReach(slot: number, size = PORT_DEFAULT_SIZE): number {
  return ((slot === 1 || slot === 3 ? 95 : 75) * size) / PORT_DEFAULT_SIZE;
}

/** The slot point, relative to the port's centre (the drop test's target). */
export function slotPoint(slot: number, size = PORT_DEFAULT_SIZE): Vec {
  const d = slotDirection(slot);
  const r = slotReach(slot, size);
  return { x: d.x * r, y: d.y * r };
}

/** Where a globe docked at the slot is drawn, relative to the port's centre. */
export function dockOffset(slot: number, size = PORT_DEFAULT_SIZE): Vec {
  const d = slotDirection(slot);
  const r = slotReach(slot, size) + DOCK_GAP;
  return { x: d.x * r, y: d.y * r };
}

/** Radii of an orbit template's ellipse. */
export function orbitRadii(w: number, h: number): { rx: number; ry: number } {
  return { rx: Math.max(12, w / 2 - 8), ry: Math.max(12, h / 2 - 8) };
}

/** Point on the ellipse at `phase` of a lap, starting at the right end and running clockwise on screen. */
export function orbitPoint(w: number, h: number, phase: number): Vec {
  const { rx, ry } = orbitRadii(w, h);
  const a = 2 * Math.PI * phase;
  return { x: Math.cos(a) * rx, y: Math.sin(a) * ry };
}

/** A moon's place on its host at angle `angle` (radians, clockwise on screen). */
export function moonOffset(angle: number): Vec {
  return { x: Math.cos(angle) * MOON_RADIUS, y: Math.sin(angle) * MOON_RADIUS };
}

/** How far into its revolution a moon's animation starts, 0..1. */
export function moonStartFraction(angle: number): number {
  const f = (angle / (2 * Math.PI)) % 1;
  return f < 0 ? f + 1 : f;
}

/** The SVG path of an orbit ellipse centred on (cx, cy), starting at its right end, clockwise on screen. */
export function orbitPathData(cx: number, cy: number, rx: number, ry: number): string {
  return `M ${cx + rx} ${cy} A ${rx} ${ry} 0 1 1 ${cx - rx} ${cy} A ${rx} ${ry} 0 1 1 ${cx + rx} ${cy} Z`;
}

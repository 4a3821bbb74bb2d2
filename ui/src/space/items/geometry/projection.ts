// Tiles on a turning sphere seen straight on (no perspective): each tile is
// an affine image of its rectangle, so a 2D surface can draw it with one
// transform. Same rotations as the CSS the focused globe uses:
// rotateZ(−22°) rotateX(−8°) rotateY(spin) · rotateY(lon) rotateX(−lat) translateZ(R).

import type { SpherePosition } from './sphere';

type V3 = [number, number, number];

const RAD = Math.PI / 180;

function rotX([x, y, z]: V3, a: number): V3 {
  const c = Math.cos(a);
  const s = Math.sin(a);
  return [x, y * c - z * s, y * s + z * c];
}

function rotY([x, y, z]: V3, a: number): V3 {
  const c = Math.cos(a);
  const s = Math.sin(a);
  return [x * c + z * s, y, -x * s + z * c];
}

function rotZ([x, y, z]: V3, a: number): V3 {
  const c = Math.cos(a);
  const s = Math.sin(a);
  return [x * c - y * s, x * s + y * c, z];
}

export interface TileQuad {
  /** Affine transform (a, b, c, d, e, f) taking the tile's own units (centred) to the sphere's picture. */
  m: [number, number, number, number, number, number];
  /** Depth of the tile's centre; larger is nearer. */
  z: number;
  /** The tile faces the viewer. */
  front: boolean;
}

/** Where a tile at `p` is drawn with the card set turned by `spinDeg`. */
export function tileQuad(p: SpherePosition, spinDeg: number, radius: number): TileQuad {
  const lonRad = (spinDeg + p.lon) * RAD;
  const latRad = -p.lat * RAD;
  // Rotations applied to a tile-local vector, innermost first.
  const place = (v: V3): V3 => rotZ(rotX(rotY(rotX(v, latRad), lonRad), -8 * RAD), -22 * RAD);
  const o = place([0, 0, radius]);
  const ex = place([1, 0, 0]);
  const ey = place([0, 1, 0]);
  const n = place([0, 0, 1]);
  return { m: [ex[0], ex[1], ey[0], ey[1], o[0], o[1]], z: o[2], front: n[2] > 0 };
}

/** A point on the sphere towards `p`, for gliding tiles between positions. */
export function toVector(p: SpherePosition): V3 {
  const lat = p.lat * RAD;
  const lon = p.lon * RAD;
  return [Math.cos(lat) * Math.sin(lon), Math.sin(lat), Math.cos(lat) * Math.cos(lon)];
}

export function fromVector([x, y, z]: V3): SpherePosition {
  const r = Math.hypot(x, y, z) || 1;
  return { lat: Math.asin(Math.max(-1, Math.min(1, y / r))) / RAD, lon: Math.atan2(x, z) / RAD };
}

/** Between two sphere positions, t in 0..1, along the chord (normalised back onto the sphere). */
export function glide(a: SpherePosition, b: SpherePosition, t: number): SpherePosition {
  const va = toVector(a);
  const vb = toVector(b);
  return fromVector([va[0] + (vb[0] - va[0]) * t, va[1] + (vb[1] - va[1]) * t, va[2] + (vb[2] - va[2]) * t]);
}

export interface FaceQuad {
  face: number;
  m: [number, number, number, number, number, number];
  front: boolean;
}

/** Turns of the six faces: front, right, back, left, top, bottom. */
const FACE_TURNS: ReadonlyArray<(v: V3) => V3> = [
  (v) => v,
  (v) => rotY(v, 90 * RAD),
  (v) => rotY(v, 180 * RAD),
  (v) => rotY(v, -90 * RAD),
  (v) => rotX(v, 90 * RAD),
  (v) => rotX(v, -90 * RAD),
];

/**
 * The tumble at `phase` (0..1 of a cycle): over the first half one turn about
 * the vertical axis, over the second one turn about the horizontal axis.
 */
export function tumbleAngles(phase: number): { y: number; x: number } {
  const u = ((phase % 1) + 1) % 1;
  return u < 0.5 ? { y: 720 * u, x: 0 } : { y: 0, x: 720 * (u - 0.5) };
}

/** The faces of a cube of side `side`, tilted 15° back and tumbled, seen straight on. */
export function cubeFaces(side: number, phase: number): FaceQuad[] {
  const { y, x } = tumbleAngles(phase);
  return FACE_TURNS.map((turn, face) => {
    const place = (v: V3): V3 => rotX(rotY(rotX(turn(v), x * RAD), y * RAD), -15 * RAD);
    const o = place([0, 0, side / 2]);
    const ex = place([1, 0, 0]);
    const ey = place([0, 1, 0]);
    const n = place([0, 0, 1]);
    return { face, m: [ex[0], ex[1], ey[0], ey[1], o[0], o[1]], front: n[2] > 1e-6 };
  });
}

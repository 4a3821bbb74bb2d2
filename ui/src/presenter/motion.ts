// Spin, inertia and snaps of the cube, measured in elapsed time so that a
// fast screen turns the cube no faster than a 60 Hz one.

import { clamp, TILT_LIMIT } from './layout';

/** The frame the per-frame amounts were tuned at. */
export const REFERENCE_FRAME_MS = 1000 / 60;
/** A stall (hidden window, debugger) counts as at most this much time. */
export const MAX_STEP_MS = 100;
export const SPIN_DEG_PER_FRAME = 0.12;
export const INERTIA_DECAY_PER_FRAME = 0.94;
export const INERTIA_STOP_DEG = 0.05;
export const DRAG_DEG_PER_PX = 0.4;
export const SNAP_MS = 550;
export const SPIN_RESUME_MS = 700;

export interface Pose {
  tilt: number;
  turn: number;
  zoom: number;
}

export interface Velocity {
  /** Turn and tilt per reference frame. */
  turn: number;
  tilt: number;
}

function frames(elapsedMs: number): number {
  return clamp(Number.isFinite(elapsedMs) ? elapsedMs : 0, 0, MAX_STEP_MS) / REFERENCE_FRAME_MS;
}

export function spinBy(elapsedMs: number): number {
  return SPIN_DEG_PER_FRAME * frames(elapsedMs);
}

export function dragPose(pose: Pose, dxPx: number, dyPx: number): Pose {
  return {
    ...pose,
    turn: pose.turn + DRAG_DEG_PER_PX * dxPx,
    tilt: clamp(pose.tilt - DRAG_DEG_PER_PX * dyPx, -TILT_LIMIT, TILT_LIMIT),
  };
}

/** Per-frame velocity of the last drag step, from its movement and duration. */
export function releaseVelocity(dxPx: number, dyPx: number, elapsedMs: number): Velocity {
  const f = Math.max(1, frames(elapsedMs));
  return { turn: (DRAG_DEG_PER_PX * dxPx) / f, tilt: (-DRAG_DEG_PER_PX * dyPx) / f };
}

export function inertiaDone(v: Velocity): boolean {
  return Math.abs(v.turn) < INERTIA_STOP_DEG && Math.abs(v.tilt) < INERTIA_STOP_DEG;
}

/**
 * One inertia step over `elapsedMs`: the pose moves by the decaying velocity
 * integrated over the time, and the velocity decays by 0.94 per reference frame.
 */
export function inertiaStep(pose: Pose, v: Velocity, elapsedMs: number): { pose: Pose; v: Velocity } {
  const f = frames(elapsedMs);
  if (f === 0) return { pose, v };
  const decay = Math.pow(INERTIA_DECAY_PER_FRAME, f);
  // Sum of v·0.94^k over the frames, in closed form so that it is the same for any split of time.
  const travelled = (1 - decay) / (1 - INERTIA_DECAY_PER_FRAME);
  return {
    pose: {
      ...pose,
      turn: pose.turn + v.turn * travelled,
      tilt: clamp(pose.tilt + v.tilt * travelled, -TILT_LIMIT, TILT_LIMIT),
    },
    v: { turn: v.turn * decay, tilt: v.tilt * decay },
  };
}

/** cubic-bezier(x1, y1, x2, y2) at progress t (0..1), solved for x by bisection. */
export function cubicBezier(x1: number, y1: number, x2: number, y2: number, t: number): number {
  const p = clamp(t, 0, 1);
  const at = (a: number, b: number, s: number) => 3 * a * s * (1 - s) ** 2 + 3 * b * s * s * (1 - s) + s ** 3;
  let lo = 0;
  let hi = 1;
  for (let i = 0; i < 30; i++) {
    const mid = (lo + hi) / 2;
    if (at(x1, x2, mid) < p) lo = mid;
    else hi = mid;
  }
  return at(y1, y2, (lo + hi) / 2);
}

export const snapEase = (t: number): number => cubicBezier(0.22, 1, 0.36, 1, t);

export interface Snap {
  from: Pose;
  to: Pose;
  startedAt: number;
}

/** The pose a snap has reached at `now`, and whether it is over. */
export function snapPose(snap: Snap, now: number): { pose: Pose; done: boolean } {
  const t = clamp((now - snap.startedAt) / SNAP_MS, 0, 1);
  const e = snapEase(t);
  const mix = (a: number, b: number) => a + (b - a) * e;
  return {
    pose: { zoom: snap.from.zoom, tilt: mix(snap.from.tilt, snap.to.tilt), turn: mix(snap.from.turn, snap.to.turn) },
    done: t >= 1,
  };
}

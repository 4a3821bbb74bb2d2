// The spinning cube: faces of slide tiles turned by the document's own 3D
// transforms. Frames are requested only while something moves (spin,
// inertia, a snap); a press, wheel or arrow pauses the spin for a moment.

import { cubeFaces, cubeTransform, faceSize, faceTransform, snapTurn, zoomCube } from '../layout';
import {
  dragPose,
  inertiaDone,
  inertiaStep,
  releaseVelocity,
  snapPose,
  spinBy,
  SPIN_RESUME_MS,
  type Pose,
  type Snap,
  type Velocity,
} from '../motion';
import type { Slide } from '../payload';
import { el } from './dom';
import { blankTile, buildTile } from './tiles';

export const START_POSE: Pose = { tilt: -12, turn: 24, zoom: 1 };
const UNPACK_MOVE_LIMIT_PX = 8;
// A release this long after the last move throws nothing.
const THROW_WINDOW_MS = 80;

export interface Clock {
  now(): number;
  requestFrame(cb: (t: number) => void): number;
  cancelFrame(id: number): void;
  setTimer(cb: () => void, ms: number): number;
  clearTimer(id: number): void;
}

export interface CubeViewOptions {
  slides: readonly Slide[];
  clock: Clock;
  onUnpack(): void;
  /** The window's size when the cube is built (drawings are made into bitmaps to fit it). */
  size: { width: number; height: number };
  /** Called once per drawn frame (counted by benchmarks and tests). */
  onFrame?(): void;
}

export class CubeView {
  readonly element: HTMLElement;
  private readonly cube: HTMLElement;
  private readonly faces: HTMLElement[] = [];
  private pose: Pose = { ...START_POSE };
  private active = true;
  private dragging = false;
  private pointerId: number | null = null;
  private last = { x: 0, y: 0, t: 0, dx: 0, dy: 0, dt: 0 };
  private moved = 0;
  private inertia: Velocity | null = null;
  private snap: Snap | null = null;
  private pausedUntil = 0;
  private frame: number | null = null;
  private resumeTimer: number | null = null;
  private lastFrameAt: number | null = null;

  constructor(private readonly o: CubeViewOptions) {
    this.element = el('div', 'lum-pr-scene', { 'aria-label': 'Cube of cards' });
    this.cube = el('div', 'lum-pr-cube');
    const faces = cubeFaces(o.slides.length);
    const seatPx = faceSize(o.size.width, o.size.height) / ((faces[0]?.length ?? 1) > 1 ? 2 : 1);
    const rasterPx = Math.round(seatPx * Math.min(2, Math.max(1, window.devicePixelRatio || 1)));
    faces.forEach((seats, i) => {
      const face = el('div', `lum-pr-face lum-pr-seats-${seats.length}`);
      face.dataset.face = String(i + 1);
      face.style.animationDelay = `${100 + 120 * i}ms`;
      for (const seat of seats) {
        const slide = seat === null ? undefined : o.slides[seat];
        face.append(slide && seat !== null ? buildTile(slide, seat, 'cube', rasterPx) : blankTile());
      }
      this.faces.push(face);
      this.cube.append(face);
    });
    this.element.append(this.cube);
    this.element.addEventListener('pointerdown', this.onDown);
    this.element.addEventListener('pointermove', this.onMove);
    this.element.addEventListener('pointerup', this.onUp);
    this.element.addEventListener('pointercancel', this.onUp);
    this.element.addEventListener('dblclick', this.onDoubleClick);
    this.element.addEventListener('wheel', this.onWheel, { passive: false });
    this.write();
  }

  /** Lays the faces out for a window of this size. */
  resize(width: number, height: number): void {
    const size = faceSize(width, height);
    this.cube.style.width = `${size}px`;
    this.cube.style.height = `${size}px`;
    this.faces.forEach((face, i) => {
      face.style.transform = faceTransform(i, size / 2);
    });
  }

  /** The cube is the current altitude (spin runs) or not (nothing is scheduled). */
  setActive(active: boolean): void {
    this.active = active;
    if (!active) {
      this.dragging = false;
      this.inertia = null;
    }
    this.schedule();
  }

  get currentPose(): Pose {
    return this.pose;
  }

  /** A 90° turn that snaps the cube square to the viewer. */
  snapBy(step: 1 | -1): void {
    const now = this.o.clock.now();
    const from = this.snap ? snapPose(this.snap, now).pose : this.pose;
    const base = this.snap ? this.snap.to.turn : this.pose.turn;
    this.inertia = null;
    this.snap = { from, to: { ...from, tilt: -12, turn: snapTurn(base, step) }, startedAt: now };
    this.pauseSpin();
  }

  destroy(): void {
    if (this.frame !== null) this.o.clock.cancelFrame(this.frame);
    if (this.resumeTimer !== null) this.o.clock.clearTimer(this.resumeTimer);
    this.frame = null;
    this.resumeTimer = null;
  }

  private pauseSpin(): void {
    this.pausedUntil = this.o.clock.now() + SPIN_RESUME_MS;
    if (this.resumeTimer !== null) this.o.clock.clearTimer(this.resumeTimer);
    this.resumeTimer = this.o.clock.setTimer(() => {
      this.resumeTimer = null;
      this.schedule();
    }, SPIN_RESUME_MS);
    this.schedule();
  }

  private spinning(now: number): boolean {
    // Timers may fire a hair early against the clock.
    return !this.dragging && now >= this.pausedUntil - 2;
  }

  private wantsFrame(): boolean {
    if (!this.active || this.o.slides.length === 0) return false;
    return this.snap !== null || this.inertia !== null || this.spinning(this.o.clock.now());
  }

  private schedule(): void {
    if (this.frame !== null || !this.wantsFrame()) {
      if (this.frame === null) this.lastFrameAt = null;
      return;
    }
    this.frame = this.o.clock.requestFrame(this.tick);
  }

  private readonly tick = (t: number): void => {
    this.frame = null;
    const elapsed = this.lastFrameAt === null ? 0 : t - this.lastFrameAt;
    this.lastFrameAt = t;
    const now = this.o.clock.now();
    if (this.snap) {
      const step = snapPose(this.snap, now);
      this.pose = step.pose;
      if (step.done) this.snap = null;
    } else if (this.inertia) {
      const step = inertiaStep(this.pose, this.inertia, elapsed);
      this.pose = step.pose;
      this.inertia = inertiaDone(step.v) ? null : step.v;
    } else if (this.active && this.spinning(now)) {
      this.pose = { ...this.pose, turn: this.pose.turn + spinBy(elapsed) };
    }
    this.write();
    this.o.onFrame?.();
    this.schedule();
  };

  private write(): void {
    this.cube.style.transform = cubeTransform(this.pose.zoom, this.pose.tilt, this.pose.turn);
  }

  private readonly onDown = (e: PointerEvent): void => {
    if (e.button !== 0 || !this.active) return;
    this.dragging = true;
    this.pointerId = e.pointerId;
    this.inertia = null;
    this.snap = null;
    this.moved = 0;
    this.last = { x: e.clientX, y: e.clientY, t: this.o.clock.now(), dx: 0, dy: 0, dt: 0 };
    try {
      this.element.setPointerCapture(e.pointerId);
    } catch {
      // A synthetic pointer cannot be captured; the drag still works inside the scene.
    }
    this.pauseSpin();
  };

  private readonly onMove = (e: PointerEvent): void => {
    if (!this.dragging || e.pointerId !== this.pointerId) return;
    const now = this.o.clock.now();
    const dx = e.clientX - this.last.x;
    const dy = e.clientY - this.last.y;
    this.moved += Math.hypot(dx, dy);
    this.last = { x: e.clientX, y: e.clientY, t: now, dx, dy, dt: now - this.last.t };
    this.pose = dragPose(this.pose, dx, dy);
    this.write();
  };

  private readonly onUp = (e: PointerEvent): void => {
    if (!this.dragging || e.pointerId !== this.pointerId) return;
    this.dragging = false;
    this.pointerId = null;
    const now = this.o.clock.now();
    const fresh = e.type === 'pointerup' && now - this.last.t <= THROW_WINDOW_MS;
    const v = fresh ? releaseVelocity(this.last.dx, this.last.dy, this.last.dt) : null;
    this.inertia = v && !inertiaDone(v) ? v : null;
    this.pauseSpin();
  };

  private readonly onDoubleClick = (e: MouseEvent): void => {
    e.preventDefault();
    if (this.moved > UNPACK_MOVE_LIMIT_PX) return;
    this.o.onUnpack();
  };

  private readonly onWheel = (e: WheelEvent): void => {
    if (!this.active) return;
    e.preventDefault();
    this.pose = { ...this.pose, zoom: zoomCube(this.pose.zoom, e.deltaY) };
    this.write();
    this.pauseSpin();
  };
}

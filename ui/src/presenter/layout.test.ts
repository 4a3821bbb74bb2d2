import { describe, expect, it } from 'vitest';
import { cubeFaces, fitGridZoom, gridColumns, seatsPerFace, snapTurn, stepSlide } from './layout';
import { inertiaStep, snapPose, spinBy, SNAP_MS, type Pose } from './motion';

const riding = (n: number) => cubeFaces(n).flat().filter((s) => s !== null).length;
const blanks = (n: number) => cubeFaces(n).flat().filter((s) => s === null).length;

describe('seats on the cube', () => {
  it.each([
    // slides, seats per face, slides riding, blank seats
    [1, 1, 1, 5],
    [5, 1, 5, 1],
    [6, 1, 6, 0],
    [7, 2, 7, 5],
    [12, 2, 12, 0],
    [13, 4, 13, 11],
    [24, 4, 24, 0],
    [30, 4, 24, 0],
  ])('%i slides: %i seats per face, %i ride, %i blank', (n, seats, ride, blank) => {
    expect(seatsPerFace(n)).toBe(seats);
    expect(riding(n)).toBe(ride);
    expect(blanks(n)).toBe(blank);
  });

  it('fills face by face in slide order', () => {
    expect(cubeFaces(7)).toEqual([[0, 1], [2, 3], [4, 5], [6, null], [null, null], [null, null]]);
  });
});

describe('slide stepping wraps at both ends', () => {
  it.each([
    [29, 1, 30, 0],
    [0, -1, 30, 29],
    [4, 1, 30, 5],
    [0, -1, 1, 0],
    [2, 7, 5, 4],
  ])('from %i by %i of %i is %i', (from, step, count, to) => {
    expect(stepSlide(from, step, count)).toBe(to);
  });
});

describe('grid', () => {
  it.each([
    [1, 2], [4, 2], [5, 3], [9, 3], [10, 4], [16, 4], [17, 6], [24, 6], [25, 7], [30, 7],
  ])('%i slides use %i columns', (n, cols) => {
    expect(gridColumns(n)).toBe(cols);
  });

  it.each([
    [30, 1280, 860],
    [4, 1280, 860],
    [30, 400, 300],
    [1, 4000, 3000],
  ])('the fitted zoom for %i slides in %ix%i stays in 0.4..1.8 and fits when it can', (n, w, h) => {
    const z = fitGridZoom(n, w, h);
    expect(z).toBeGreaterThanOrEqual(0.4);
    expect(z).toBeLessThanOrEqual(1.8);
    const cols = gridColumns(n);
    const rows = Math.ceil(n / cols);
    if (z > 0.4 && z < 1.8) {
      expect(z * (cols * 190 + (cols - 1) * 14)).toBeLessThanOrEqual(w * 0.94 - 72);
      expect(z * (rows * 142.5 + (rows - 1) * 14)).toBeLessThanOrEqual(h * 0.88 - 72);
    }
  });
});

describe('motion is measured in time, not frames', () => {
  const start: Pose = { tilt: -12, turn: 0, zoom: 1 };

  it.each([30, 60, 120, 144])('one second of idle spin at %i Hz turns the cube 7.2°', (hz) => {
    let turn = 0;
    for (let i = 0; i < hz; i++) turn += spinBy(1000 / hz);
    expect(turn).toBeCloseTo(7.2, 6);
  });

  it('inertia travels the same way whether a second is cut into 60 or 120 frames', () => {
    const run = (hz: number) => {
      let s = { pose: start, v: { turn: 3, tilt: -1 } };
      for (let i = 0; i < hz; i++) s = inertiaStep(s.pose, s.v, 1000 / hz);
      return s;
    };
    const a = run(60);
    const b = run(120);
    expect(b.pose.turn).toBeCloseTo(a.pose.turn, 6);
    expect(b.pose.tilt).toBeCloseTo(a.pose.tilt, 6);
    expect(b.v.turn).toBeCloseTo(a.v.turn, 9);
  });

  it('a stalled frame counts as at most a short step', () => {
    expect(spinBy(10_000)).toBe(spinBy(100));
  });

  it('a snap lands on the next quarter turn, square to the viewer, after its time', () => {
    expect(snapTurn(24, 1)).toBe(90);
    expect(snapTurn(24, -1)).toBe(-90);
    const pose = { tilt: 30, turn: 24, zoom: 1.3 };
    const snap = { from: pose, to: { ...pose, tilt: -12, turn: snapTurn(24, 1) }, startedAt: 1000 };
    expect(snapPose(snap, 1000).pose.turn).toBeCloseTo(24);
    expect(snapPose(snap, 1000 + SNAP_MS / 2).pose.turn).toBeGreaterThan(24 + (90 - 24) / 2);
    expect(snapPose(snap, 1000 + SNAP_MS)).toEqual({ pose: { tilt: -12, turn: 90, zoom: 1.3 }, done: true });
  });
});

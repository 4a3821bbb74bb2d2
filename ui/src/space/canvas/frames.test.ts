import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { addMotion, BANDS, dueOnTick, holdMotion, motionHeld, STEP_PX, stepInterval, tickLength, wakeMotion } from './frames';

describe('holding motion during a drag', () => {
  afterEach(() => holdMotion(null));

  it('holds everything outside the kept elements, reading the kept set live', () => {
    const dragged = document.createElement('div');
    const inside = dragged.appendChild(document.createElement('canvas'));
    const follower = document.createElement('div');
    const other = document.createElement('canvas');
    const keep = new Set<Element>([dragged]);

    expect(motionHeld(other)).toBe(false);
    holdMotion(keep);
    expect([motionHeld(inside), motionHeld(dragged), motionHeld(other), motionHeld(follower)]).toEqual([false, false, true, true]);
    keep.add(follower);
    expect(motionHeld(follower)).toBe(false);
    holdMotion(null);
    expect(motionHeld(other)).toBe(false);
  });

  it('holds everything when nothing is kept, as while a tray card is carried', () => {
    holdMotion(new Set());
    expect(motionHeld(document.createElement('canvas'))).toBe(true);
    expect(motionHeld(null)).toBe(false);
  });
});

describe('motion at the rate it needs', () => {
  it.each([
    // px per second → ms between steps of STEP_PX device pixels
    [STEP_PX * 10, 100],
    [STEP_PX * 1000, 1],
    [0, Infinity],
    [-3, Infinity],
  ])('a motion of %f px/s steps every %f ms', (speed, interval) => {
    expect(stepInterval(speed)).toBeCloseTo(interval, 6);
  });

  it.each([
    [[], Infinity],
    [[Infinity, Infinity], Infinity],
    [[150, 60, Infinity], 60],
    [[4, 150], 16],
    [[0], 16],
  ])('clients %j tick every %f ms', (intervals, tick) => {
    expect(tickLength(intervals)).toBe(tick);
  });

  it('a client twice as slow as the tick steps on every other tick, its band choosing which', () => {
    const steps = (band: number) => [1, 2, 3, 4, 5, 6].filter((t) => dueOnTick(120, band, t, 60));
    expect(steps(0)).toEqual([2, 4, 6]);
    expect(steps(BANDS - 1)).toEqual([1, 3, 5]);
    expect([1, 2, 3].every((t) => dueOnTick(60, 3, t, 60))).toBe(true);
    expect(dueOnTick(Infinity, 0, 1, 60)).toBe(false);
    // Just short of two ticks still takes every other tick; a third longer, every tick.
    expect([1, 2, 3, 4].filter((t) => dueOnTick(115, 0, t, 60))).toEqual([2, 4]);
    expect([1, 2, 3, 4].filter((t) => dueOnTick(80, 0, t, 60))).toEqual([1, 2, 3, 4]);
  });
});

describe('the motion loop', () => {
  const removals: (() => void)[] = [];
  const setHidden = (hidden: boolean) => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  };
  const client = (interval: number, band = 0) => {
    const c = { interval, band, dts: [] as number[], step: (dt: number) => void c.dts.push(dt) };
    removals.push(addMotion(c));
    return c;
  };

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
  });
  afterEach(() => {
    removals.splice(0).forEach((r) => r());
    setHidden(false);
    vi.advanceTimersByTime(1000);
    vi.useRealTimers();
  });

  it('steps each client at its own rate and passes the time that went by', () => {
    const fast = client(50);
    const slow = client(200);
    vi.advanceTimersByTime(2000);
    expect(fast.dts.length).toBeGreaterThanOrEqual(30);
    expect(fast.dts.length).toBeLessThanOrEqual(42);
    expect(slow.dts.length / fast.dts.length).toBeCloseTo(0.25, 1);
    // The motion advances by elapsed time, so its speed does not depend on the rate.
    const sum = (xs: number[]) => xs.reduce((a, b) => a + b, 0);
    expect(sum(fast.dts)).toBeGreaterThan(1800);
    expect(sum(slow.dts)).toBeGreaterThan(1600);
  });

  it('asks for one frame per step of a slow motion, not a second one when the frame comes a little early', () => {
    const frames = vi.spyOn(window, 'requestAnimationFrame');
    const slow = client(250);
    vi.advanceTimersByTime(5000);
    const asked = frames.mock.calls.length;
    frames.mockRestore();
    // Every extra frame asked for costs the host a redraw of the window.
    expect(slow.dts.length).toBeGreaterThanOrEqual(18);
    expect(asked).toBeLessThanOrEqual(slow.dts.length + 1);
  });

  it('asks for no frame or timer while nothing moves, and steps a woken client once', () => {
    const still = client(Infinity);
    vi.advanceTimersByTime(1000);
    expect(vi.getTimerCount()).toBe(0);
    expect(still.dts).toEqual([]);
    wakeMotion(still);
    vi.advanceTimersByTime(1000);
    expect(still.dts).toHaveLength(1);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('shows a change on the next frame even while the loop waits for a slow tick', () => {
    client(1000);
    const other = client(Infinity);
    vi.advanceTimersByTime(1100);
    wakeMotion(other);
    vi.advanceTimersByTime(40);
    expect(other.dts).toHaveLength(1);
  });

  it('stops while the document is hidden and resumes without a jump', () => {
    const c = client(50);
    vi.advanceTimersByTime(500);
    setHidden(true);
    const before = c.dts.length;
    vi.advanceTimersByTime(5000);
    expect(c.dts.length).toBe(before);
    expect(vi.getTimerCount()).toBe(0);
    setHidden(false);
    vi.advanceTimersByTime(500);
    expect(c.dts.length).toBeGreaterThan(before);
    expect(Math.max(...c.dts.slice(before))).toBeLessThan(200);
  });
});

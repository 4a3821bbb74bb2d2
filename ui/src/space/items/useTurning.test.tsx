import { act, cleanup, renderHook } from '@testing-library/react';
import type { RefObject } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { holdMotion, STEP_PX } from '../canvas/frames';
import { useTurning } from './useTurning';

// A surface stand-in: jsdom has no 2D context.
function surface(): RefObject<HTMLCanvasElement> {
  const el = document.createElement('canvas');
  Object.defineProperty(el, 'getContext', { value: () => ({}) });
  document.body.append(el);
  return { current: el };
}

describe('a turning surface', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
  });
  afterEach(() => {
    cleanup();
    holdMotion(null);
    document.body.replaceChildren();
    vi.useRealTimers();
  });

  const turning = (speedPx: number) => {
    const canvas = surface();
    const angles: number[] = [];
    const draw = vi.fn((_ctx: CanvasRenderingContext2D, angle: number) => {
      angles.push(angle);
      return false;
    });
    const hook = renderHook(({ moving }) => useTurning(canvas, { moving, period: 10, speedPx }, draw, 'k'), { initialProps: { moving: true } });
    return { canvas, draw, angles, hook };
  };

  it('draws a slow turn a few times a second, advancing by the time that went by', () => {
    // Ten steps a second.
    const { draw, angles } = turning(STEP_PX * 10);
    draw.mockClear();
    angles.length = 0;
    act(() => vi.advanceTimersByTime(2000));
    expect(draw.mock.calls.length).toBeGreaterThanOrEqual(16);
    expect(draw.mock.calls.length).toBeLessThanOrEqual(22);
    // A period of 10 s: 72° in 2 s, whatever the number of drawings.
    expect(angles[angles.length - 1]).toBeGreaterThan(60);
    expect(angles[angles.length - 1]).toBeLessThan(80);
  });

  it('does not redraw while a drag holds it, and shows a change at once even then', () => {
    const { draw, hook } = turning(200);
    act(() => vi.advanceTimersByTime(100));
    holdMotion(new Set());
    act(() => vi.advanceTimersByTime(50));
    draw.mockClear();
    act(() => vi.advanceTimersByTime(1000));
    expect(draw).not.toHaveBeenCalled();
    act(() => hook.result.current());
    act(() => vi.advanceTimersByTime(20));
    expect(draw).toHaveBeenCalledTimes(1);
  });

  it('asks for nothing once it stands still', () => {
    const { draw, hook } = turning(200);
    hook.rerender({ moving: false });
    act(() => vi.advanceTimersByTime(100));
    draw.mockClear();
    act(() => vi.advanceTimersByTime(2000));
    expect(draw).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(0);
  });
});

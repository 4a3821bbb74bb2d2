import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onTimerTick } from './timerClock';

describe('the shared timer clock', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(1_000_120);
  });
  afterEach(() => vi.useRealTimers());

  it('ticks every face together on the half-second marks, whenever each started', () => {
    const calls: [string, number][] = [];
    const offA = onTimerTick(() => calls.push(['a', Date.now()]));
    vi.advanceTimersByTime(250);
    const offB = onTimerTick(() => calls.push(['b', Date.now()]));
    vi.advanceTimersByTime(1130);
    expect(calls).toEqual([
      ['a', 1_000_500],
      ['b', 1_000_500],
      ['a', 1_001_000],
      ['b', 1_001_000],
      ['a', 1_001_500],
      ['b', 1_001_500],
    ]);
    offA();
    vi.advanceTimersByTime(500);
    expect(calls.at(-1)).toEqual(['b', 1_002_000]);
    offB();
  });

  it('stops waking up when the last face lets go, and starts again for the next', () => {
    const seen = vi.fn();
    const off = onTimerTick(seen);
    off();
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(2000);
    expect(seen).not.toHaveBeenCalled();
    const again = onTimerTick(seen);
    vi.advanceTimersByTime(500);
    expect(seen).toHaveBeenCalledTimes(1);
    again();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('lets a face stop from inside a tick without skipping the others', () => {
    const calls: string[] = [];
    const offA = onTimerTick(() => {
      calls.push('a');
      offA();
    });
    const offB = onTimerTick(() => calls.push('b'));
    vi.advanceTimersByTime(1000);
    expect(calls).toEqual(['a', 'b', 'b']);
    offB();
  });
});

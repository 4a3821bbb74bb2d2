import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  AUTOSAVE_FAILED_LOG,
  createAppStateWriter,
  installAppStateLifecycleFlush,
  type AppStateWriter,
} from './appStateWrite';

let writes: string[];
let switching: boolean;
let failNext: Error | null;
let writer: AppStateWriter;

beforeEach(() => {
  vi.useFakeTimers();
  writes = [];
  switching = false;
  failNext = null;
  writer = createAppStateWriter({
    write(text) {
      if (failNext) throw failNext;
      writes.push(text);
    },
    isSwitchInProgress: () => switching,
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('app-state write', () => {
  it('turns two edits 100 ms apart into one write, 300 ms after the second', () => {
    writer.schedule(() => 'first');
    vi.advanceTimersByTime(100);
    writer.schedule(() => 'second');
    vi.advanceTimersByTime(299);
    expect(writes).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(writes).toEqual(['second']);
    vi.advanceTimersByTime(1000);
    expect(writes).toEqual(['second']);
  });

  it('serialises at write time, not at schedule time', () => {
    let value = 'old';
    writer.schedule(() => value);
    value = 'new';
    vi.advanceTimersByTime(300);
    expect(writes).toEqual(['new']);
  });

  it('drops a write that falls due during a switch instead of delaying it', () => {
    const onResult = vi.fn();
    writer.schedule(() => 'x', onResult);
    switching = true;
    vi.advanceTimersByTime(300);
    switching = false;
    vi.advanceTimersByTime(5000);
    writer.flush();
    expect(writes).toEqual([]);
    expect(onResult).not.toHaveBeenCalled();
    expect(writer.hasPending()).toBe(false);
  });

  it('flushes at once on request, even while a switch holds the window, and only once', () => {
    const onResult = vi.fn();
    writer.schedule(() => 'x', onResult);
    switching = true;
    writer.flush();
    writer.flush();
    vi.advanceTimersByTime(300);
    expect(writes).toEqual(['x']);
    expect(onResult).toHaveBeenCalledExactlyOnceWith(true);
  });

  it('logs a failed write, reports false, and tries again on the next change', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const onResult = vi.fn();
    failNext = new DOMException('full', 'QuotaExceededError');
    writer.schedule(() => 'x', onResult);
    vi.advanceTimersByTime(300);
    expect(warn).toHaveBeenCalledWith(AUTOSAVE_FAILED_LOG, failNext);
    expect(onResult).toHaveBeenLastCalledWith(false);

    failNext = null;
    writer.schedule(() => 'y', onResult);
    vi.advanceTimersByTime(300);
    expect(writes).toEqual(['y']);
    expect(onResult).toHaveBeenLastCalledWith(true);
  });

  it('keeps the refused record for a later flush until a write succeeds or is cancelled', () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    failNext = new DOMException('full', 'QuotaExceededError');
    writer.schedule(() => 'newest');
    expect(writer.flush()).toBe('newest');
    // Nothing pending any more, but the store still holds an older record.
    expect(writer.flush()).toBe('newest');

    failNext = null;
    writer.schedule(() => 'stored');
    expect(writer.flush()).toBeNull();
    expect(writer.flush()).toBeNull();

    failNext = new DOMException('full', 'QuotaExceededError');
    writer.schedule(() => 'again');
    writer.flush();
    writer.cancel();
    expect(writer.flush()).toBeNull();
  });

  it('cancel drops the pending request', () => {
    writer.schedule(() => 'x');
    writer.cancel();
    vi.advanceTimersByTime(300);
    writer.flush();
    expect(writes).toEqual([]);
  });
});

describe('flush when the page goes away', () => {
  type Trigger = 'pagehide' | 'beforeunload' | 'hidden' | 'visible';
  const fire = (t: Trigger): void => {
    if (t === 'hidden' || t === 'visible') {
      Object.defineProperty(document, 'visibilityState', { value: t, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    } else {
      window.dispatchEvent(new Event(t));
    }
  };

  it.each<[Trigger, boolean, boolean, boolean]>([
    ['pagehide', false, false, true],
    ['beforeunload', false, false, true],
    ['hidden', false, false, true],
    ['visible', false, false, false],
    ['pagehide', true, false, false],
    ['beforeunload', false, true, false],
    ['hidden', false, true, false],
  ])('%s (switch under way %s, leaving %s) writes: %s', (trigger, underway, leaving, written) => {
    const stop = installAppStateLifecycleFlush(writer, {
      isSwitchUnderway: () => underway,
      isLeaving: () => leaving,
    });
    writer.schedule(() => 'x');
    fire(trigger);
    expect(writes).toEqual(written ? ['x'] : []);
    stop();
  });
});

describe('a window another window has left behind', () => {
  it('writes nothing over the universe now active and says so once', async () => {
    const { appStateWriter } = await import('./appStateWrite');
    const context = await import('./universes/windowContext');
    const alert = vi.fn();
    context.setWindowActions({ alert });
    context.setWindowUniverseId('mine');
    localStorage.setItem('lum-active-universe-id', 'theirs');
    localStorage.setItem('lum-app-state', '{"theirs":true}');
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    try {
      for (const edit of ['one', 'two']) {
        appStateWriter.schedule(() => `{"mine":"${edit}"}`);
        vi.advanceTimersByTime(300);
      }
      appStateWriter.schedule(() => '{"mine":"flushed"}');
      expect(appStateWriter.flushForRead()).toEqual({ kind: 'stored' });
      expect(localStorage.getItem('lum-app-state')).toBe('{"theirs":true}');
      expect(alert.mock.calls).toEqual([[context.LEFT_BEHIND_TEXT]]);

      // Still its own universe's window: writes go through.
      localStorage.setItem('lum-active-universe-id', 'mine');
      appStateWriter.schedule(() => '{"mine":"again"}');
      vi.advanceTimersByTime(300);
      expect(localStorage.getItem('lum-app-state')).toBe('{"mine":"again"}');
    } finally {
      context.setWindowUniverseId(null);
      localStorage.clear();
    }
  });
});

import { describe, expect, it, vi } from 'vitest';
import { cardEdited } from '../../cards/editor/cardEvents';
import { invalidateSummary, merge } from '../../cards/meta';
import type { AppState } from '../state/types';
import { emptyAppState } from '../state/appState';
import { ALERT_TICK_MS, alertCache, alertsNow, createClock, createSnapshotMemo, silenceAll } from './store';
import { createAlertCache } from './cache';

const PAST = '2020-01-01T00:00:00.000Z';

function stateWith(cardIds: string[]): AppState {
  return { ...emptyAppState(), globes: [{ id: 'g1', title: 'One', x: 0.5, y: 0.5, ringColor: '#fff', cardIds }] };
}

describe('the window alert cache', () => {
  it.each([
    ['the card editor saves the card', (id: string) => cardEdited(id)],
    ['a card summary is invalidated (a drafting window saved it)', (id: string) => invalidateSummary(id)],
  ])('an alert becomes due once %s', (_n, save) => {
    const id = `card-${Math.random().toString(36).slice(2)}`;
    const state = stateWith([id]);
    expect(alertsNow(state).counts.alert).toBe(0);
    merge(id, { alertAt: PAST, alertKind: 'alert' });
    // Still the cached "no alert" until the save reaches the cache.
    expect(alertsNow(stateWith([id])).counts.alert).toBe(0);
    save(id);
    expect(alertsNow(state).counts.alert).toBe(1);
    expect(alertCache.alert(id)?.kind).toBe('alert');
  });

  it('⌘8 turns off every due card and answers whether there was one', () => {
    const ids = ['s1', 's2'].map((p) => `${p}-${Math.random().toString(36).slice(2)}`);
    for (const id of ids) merge(id, { alertAt: PAST, alertKind: 'highlight' });
    const state = stateWith(ids);
    expect(alertsNow(state).counts.highlight).toBe(1);
    expect(silenceAll(state)).toBe(true);
    expect(alertsNow(state).rows()).toEqual([]);
    expect(silenceAll(state)).toBe(false);
  });
});

describe('recomputing as time passes', () => {
  it('an alert that falls due between ticks shows at the next 60 s tick; the clock runs only while heard', () => {
    vi.useFakeTimers();
    try {
      const at = Date.UTC(2026, 0, 1, 12, 0, 30);
      vi.setSystemTime(Date.UTC(2026, 0, 1, 12, 0, 0));
      const cache = createAlertCache({ record: () => ({ alertAt: new Date(at).toISOString(), alertKind: 'alert' }), subscribeDrops: () => () => {} });
      const snapshot = createSnapshotMemo(cache);
      const clock = createClock(ALERT_TICK_MS);
      const heard: number[] = [];
      const stop = clock.subscribe(() => heard.push(clock.ticks()));
      const state = stateWith(['x']);
      expect(snapshot(state, clock.ticks()).counts.alert).toBe(0);
      vi.advanceTimersByTime(45_000);
      // Same inputs, same tick: the snapshot is not recomputed yet.
      expect(snapshot(state, clock.ticks()).counts.alert).toBe(0);
      vi.advanceTimersByTime(15_000);
      expect(heard).toEqual([1]);
      expect(snapshot(state, clock.ticks()).counts.alert).toBe(1);
      stop();
      vi.advanceTimersByTime(ALERT_TICK_MS * 3);
      expect(heard).toEqual([1]);
    } finally {
      vi.useRealTimers();
    }
  });
});

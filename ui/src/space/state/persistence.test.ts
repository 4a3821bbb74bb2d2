import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { createAppStateWriter } from '../../storage/appStateWrite';
import { loadAppState } from './appState';
import { connectAppStatePersistence, connectLightweightSave } from './persistence';
import { createAppStateStore } from './store';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

it('writes the latest whole record once after a burst of operations', () => {
  const writes: string[] = [];
  const writer = createAppStateWriter({ write: (t) => writes.push(t), isSwitchInProgress: () => false });
  const store = createAppStateStore(loadAppState(null));
  const onResult = vi.fn();
  const stop = connectAppStatePersistence(store, onResult, writer);

  store.apply((s) => ({ ...s, orphanCardIds: ['c1'] }));
  store.apply((s) => s); // no change: nothing scheduled anew
  vi.advanceTimersByTime(100);
  store.apply((s) => ({ ...s, focusedGlobeId: s.globes[0].id }));
  vi.advanceTimersByTime(300);

  expect(writes).toHaveLength(1);
  expect(JSON.parse(writes[0])).toMatchObject({ orphanCardIds: ['c1'], focusedGlobeId: store.getState().globes[0].id });
  expect(onResult).toHaveBeenCalledWith(true);
  stop();
});

it('restarts the lightweight save for content changes except cubes and focus', () => {
  const save = { schedule: vi.fn(), cancel: vi.fn() };
  const store = createAppStateStore(loadAppState(null));
  const stop = connectLightweightSave(store, save);
  store.apply((s) => ({ ...s, cubes: [] }));
  store.apply((s) => ({ ...s, openedCardId: 'c1' }));
  expect(save.schedule).not.toHaveBeenCalled();
  store.apply((s) => ({ ...s, signs: [] }));
  expect(save.schedule).toHaveBeenCalledTimes(1);
  stop();
});

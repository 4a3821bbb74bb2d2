// The window's alert state: the shared cache over card records, a clock that
// ticks every minute while anything listens, and one snapshot per change of
// the globes, the cubes, the cache or the clock, shared by every reader.

import { useSyncExternalStore } from 'react';
import { onCardEdited } from '../../cards/editor/cardEvents';
import { get, merge, subscribeSummaries } from '../../cards/meta';
import { cubesOf } from '../state/ops';
import type { AppState } from '../state/types';
import { createAlertCache, type AlertCache } from './cache';
import { alertRows, computeAlerts, type AlertRow, type AlertSnapshot } from './due';
import { turnAlertOff, turnOffRows, type AlertRecords } from './turnOff';

export const ALERT_TICK_MS = 60_000;

export const alertCache: AlertCache = createAlertCache({
  record: get,
  subscribeDrops(listener) {
    const a = subscribeSummaries(listener);
    const b = onCardEdited(listener);
    return () => {
      a();
      b();
    };
  },
});

const records: AlertRecords = { get, merge };

export function createClock(periodMs: number) {
  const listeners = new Set<() => void>();
  let ticks = 0;
  let timer: ReturnType<typeof setInterval> | null = null;
  return {
    ticks: () => ticks,
    subscribe(listener: () => void) {
      listeners.add(listener);
      timer ??= setInterval(() => {
        ticks += 1;
        for (const l of [...listeners]) l();
      }, periodMs);
      return () => {
        listeners.delete(listener);
        if (listeners.size === 0 && timer !== null) {
          clearInterval(timer);
          timer = null;
        }
      };
    },
  };
}

const clock = createClock(ALERT_TICK_MS);

export interface AlertView extends AlertSnapshot {
  /** The tray's rows, listed on first use. */
  rows(): readonly AlertRow[];
}

export function createSnapshotMemo(cache: AlertCache, now: () => number = Date.now) {
  let last: { globes: unknown; cubes: unknown; version: number; tick: number; view: AlertView } | null = null;
  return (state: AppState, tick: number): AlertView => {
    const cubes = cubesOf(state);
    const version = cache.version();
    if (last && last.globes === state.globes && last.cubes === cubes && last.version === version && last.tick === tick) return last.view;
    const snap = computeAlerts(state.globes, cubes, cache.alert, now());
    const globes = state.globes;
    let rows: readonly AlertRow[] | null = null;
    const view: AlertView = { ...snap, rows: () => (rows ??= alertRows(globes, cubes, snap.due)) };
    last = { globes: state.globes, cubes, version, tick, view };
    return view;
  };
}

const snapshotOf = createSnapshotMemo(alertCache);

/** The due alerts of the state's globes and cubes, recomputed on every change that can move them. */
export function useAlerts(state: AppState): AlertView {
  useSyncExternalStore(alertCache.subscribe, alertCache.version);
  const tick = useSyncExternalStore(clock.subscribe, clock.ticks);
  return snapshotOf(state, tick);
}

export function alertsNow(state: AppState): AlertView {
  return snapshotOf(state, clock.ticks());
}

/** "Alert Off" on one row. */
export function turnOffCard(cardId: string): void {
  turnAlertOff(cardId, { cache: alertCache, records });
}

/** ⌘8 and "Turn off all alerts": every card due right now; answers whether there was one. */
export function silenceAll(state: AppState): boolean {
  return turnOffRows(alertsNow(state).rows(), { cache: alertCache, records });
}

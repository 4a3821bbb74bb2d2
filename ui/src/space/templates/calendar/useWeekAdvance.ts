// The automatic week advance of week grids while the calendar is connected:
// after each local midnight and whenever the templates change. It is not the
// user's edit, so it goes around the undo history rather than into it.

import { useEffect, useSyncExternalStore } from 'react';
import { getCalendarFeedState, subscribeCalendarFeed } from '../../../calendar/feed';
import type { AppStateStore } from '../../state/store';
import type { Template } from '../../state/types';
import type { UndoHistory } from '../../state/undoHistory';
import { advanceWeeks, dateOfMs } from './dates';
import { watchLocalDate } from './useToday';

export function runWeekAdvance(store: AppStateStore, history: Pick<UndoHistory, 'applyOutside'>, now: number): void {
  const today = dateOfMs(now);
  const templates = store.getState().templates;
  if (advanceWeeks(templates, today) === templates) return;
  history.applyOutside((c) => ({ ...c, templates: advanceWeeks(c.templates, today) as Template[] }));
}

export function useWeekAdvance(store: AppStateStore, history: Pick<UndoHistory, 'applyOutside'>): void {
  const connected = useSyncExternalStore(subscribeCalendarFeed, () => getCalendarFeedState().connected === true);
  useEffect(() => {
    if (!connected) return;
    let queued = false;
    const run = (): void => {
      if (queued) return;
      queued = true;
      // Never inside another store listener: the change waits for the current one to finish.
      queueMicrotask(() => {
        queued = false;
        runWeekAdvance(store, history, Date.now());
      });
    };
    run();
    const stopWatching = watchLocalDate(Date.now, run);
    const unsubscribe = store.subscribe((s, prev) => {
      if (s.templates !== prev.templates) run();
    });
    return () => {
      stopWatching();
      unsubscribe();
    };
  }, [connected, store, history]);
}

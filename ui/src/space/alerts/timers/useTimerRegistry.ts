// The main window's timer registry: kept whenever the templates or the
// universes change, rung every second, and the "done" chips it yields.

import { useEffect, useMemo, useSyncExternalStore } from 'react';
import type { Template } from '../../state/types';
import { resumeOnFirstGesture, timerAlarm } from './alarm';
import type { RegistryEntry } from './registry';
import { kvRegistry } from './registryStore';
import { createRinger, RING_EVERY_MS } from './ringer';

export interface TimerRegistryView {
  chips: readonly RegistryEntry[];
  dismiss(entry: RegistryEntry): void;
}

export function useTimerRegistry(
  templates: readonly Template[],
  universeId: string,
  universeName: string,
  /** Ids of every universe, null while not known. */
  universeIds: readonly string[] | null,
): TimerRegistryView {
  const ringer = useMemo(() => createRinger({ io: kvRegistry, alarm: timerAlarm(), now: Date.now, universeId }), [universeId]);
  const idsKey = universeIds === null ? null : universeIds.join('\u0000');

  useEffect(() => {
    ringer.keep({ templates, universeName, universeIds: idsKey === null ? null : new Set(idsKey.split('\u0000')) });
  }, [ringer, templates, universeName, idsKey]);

  useEffect(() => {
    const id = window.setInterval(() => ringer.tick(), RING_EVERY_MS);
    return () => window.clearInterval(id);
  }, [ringer]);

  useEffect(() => resumeOnFirstGesture(timerAlarm()), []);

  const chips = useSyncExternalStore(ringer.subscribe, ringer.chips);
  return { chips, dismiss: ringer.dismiss };
}

// The main window's timer keeping and ringing: writes the active universe's
// timers into the registry, rings each entry once when it ends (whatever
// universe it belongs to) and keeps the list of "done" chips.

import type { Template } from '../../state/types';
import type { TimerAlarmService } from './alarm';
import { anyRinging, dismissEntry, doneChips, dueRings, keepRegistry, ringKey, sameEntries, type RegistryEntry } from './registry';
import type { RegistryIo } from './registryStore';

export const RING_EVERY_MS = 1000;

export interface RingerDeps {
  io: RegistryIo;
  alarm: Pick<TimerAlarmService, 'ring' | 'stop'>;
  now(): number;
  universeId: string;
}

export interface KeepArgs {
  templates: readonly Template[];
  universeName: string;
  universeIds: ReadonlySet<string> | null;
}

export interface TimerRinger {
  keep(args: KeepArgs): void;
  tick(): void;
  dismiss(entry: RegistryEntry): void;
  chips(): readonly RegistryEntry[];
  subscribe(listener: () => void): () => void;
}

export function createRinger({ io, alarm, now, universeId }: RingerDeps): TimerRinger {
  const rung = new Set<string>();
  // Chips dismissed here stay gone even when the registry could not be written.
  const dismissedHere = new Set<string>();
  let chips: readonly RegistryEntry[] = [];
  const listeners = new Set<() => void>();

  const refreshChips = (entries: readonly RegistryEntry[], at: number): void => {
    const next = doneChips(entries, universeId, at).filter((e) => !dismissedHere.has(ringKey(e)));
    if (sameEntries(next, chips)) return;
    chips = next;
    for (const l of [...listeners]) l();
  };

  const tick = (): void => {
    const at = now();
    const entries = io.read();
    for (const { entry, seconds } of dueRings(entries, rung, at)) {
      rung.add(ringKey(entry));
      alarm.ring(seconds);
    }
    refreshChips(entries, at);
  };

  return {
    keep({ templates, universeName, universeIds }) {
      const at = now();
      const before = io.read();
      const next = keepRegistry({ entries: before, templates, universeId, universeName, universeIds, now: at });
      const changed = !sameEntries(before, next);
      const stored = changed && !io.write(next) ? before : next;
      if (!anyRinging(stored, at)) alarm.stop();
      tick();
    },
    tick,
    dismiss(entry) {
      dismissedHere.add(ringKey(entry));
      io.write(dismissEntry(io.read(), entry));
      alarm.stop();
      refreshChips(io.read(), now());
    },
    chips: () => chips,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

// The dock's "Timer done in “…”" chips, one per finished timer of another universe.

import type { RegistryEntry } from './registry';
import { ringKey } from './registry';

export interface TimerChipsProps {
  chips: readonly RegistryEntry[];
  onOpenUniverse(universeId: string): void;
  onDismiss(entry: RegistryEntry): void;
}

export function TimerChips({ chips, onOpenUniverse, onDismiss }: TimerChipsProps) {
  return (
    <>
      {chips.map((e) => (
        <span key={ringKey(e)} className="lum-timer-chip" data-timer-chip={e.universeId}>
          <button type="button" className="lum-timer-chip__open" title={`Open "${e.universeName}"`} onClick={() => onOpenUniverse(e.universeId)}>
            <span className="lum-timer-chip__dot" />
            Timer done in “{e.universeName}”
          </button>
          <button type="button" className="lum-timer-chip__dismiss" aria-label="Dismiss timer notification" onClick={() => onDismiss(e)}>
            ×
          </button>
        </span>
      ))}
    </>
  );
}

// When a failed switch could not put the live state back, the stored record
// of this window's universe is the only sound copy: full saves are refused
// until the live state is rebuilt from that record. The mark lives in the
// session store too (its own quota, survives the reload that repairs).

import { sessionGet, sessionRemove, sessionSet } from './facilities/session';
import { SESSION_LIVE_DAMAGED } from './keys';

export const DAMAGED_NOTE =
  'Your current universe could not be put back as it was. Saving is paused so its last saved copy stays intact — reload the window to reopen it from that copy.';

let damagedUniverseId: string | null = null;

/** Marks the live state damaged; `universeId` names the record to rebuild it from. */
export function markLiveStateDamaged(universeId: string | null): void {
  damagedUniverseId = universeId ?? '';
  try {
    sessionSet(SESSION_LIVE_DAMAGED, universeId ?? '');
  } catch (err) {
    console.error('[universes] could not remember the damaged live state for the next start:', err);
  }
}

export function isLiveStateDamaged(): boolean {
  return damagedUniverseId !== null;
}

/** The universe whose record must rebuild the live state at start-up, if any. */
export function damagedLiveStateMark(): string | null {
  return damagedUniverseId ?? sessionGet(SESSION_LIVE_DAMAGED);
}

export function clearLiveStateDamage(): void {
  damagedUniverseId = null;
  sessionRemove(SESSION_LIVE_DAMAGED);
}

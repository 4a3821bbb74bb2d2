// Which tours the user finished: `lum-tours-done`, tour id → true. Anything
// unreadable reads as none finished; recording merges into what is stored.

import { kvGet, kvSet } from '../../../storage/facilities/kv';
import { parseJsonObject } from '../../../storage/json';
import { KEY_TOURS_DONE } from '../../../storage/keys';

export type ToursDone = Readonly<Record<string, true>>;

export function parseToursDone(text: string | null): ToursDone {
  const o = parseJsonObject(text);
  if (!o) return {};
  const done: Record<string, true> = {};
  for (const [id, value] of Object.entries(o)) if (value === true) done[id] = true;
  return done;
}

export function readToursDone(): ToursDone {
  return parseToursDone(kvGet(KEY_TOURS_DONE));
}

/** Records a finished tour on top of the stored record (another window may have added one). */
export function recordTourDone(id: string): ToursDone {
  const next = { ...(parseJsonObject(kvGet(KEY_TOURS_DONE)) ?? {}), [id]: true };
  const text = JSON.stringify(next);
  try {
    kvSet(KEY_TOURS_DONE, text);
  } catch {
    /* not fatal: the tour just shows as unfinished next time */
  }
  return parseToursDone(text);
}

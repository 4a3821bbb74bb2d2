// The presenter store holds only short-lived payloads; each main-window
// session starts by deleting it, once per session.

import { deleteDatabase } from '../facilities/idb';
import { sessionGet, sessionSet } from '../facilities/session';
import { DB_PRESENTER, SESSION_PRESENTER_RECLAIMED } from '../keys';

export const PRESENTER_RECLAIM_TIMEOUT_MS = 3000;

/** Never rejects; gives up after the time-out. */
export async function compactPresenterStore(timeoutMs: number = PRESENTER_RECLAIM_TIMEOUT_MS): Promise<void> {
  if (sessionGet(SESSION_PRESENTER_RECLAIMED) !== null) return;
  try {
    sessionSet(SESSION_PRESENTER_RECLAIMED, '1');
  } catch {
    return;
  }
  let timer: ReturnType<typeof setTimeout> | undefined;
  const deadline = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, timeoutMs);
  });
  const deletion = deleteDatabase(DB_PRESENTER, {
    blocked: () => console.warn('[presenter] reclaim blocked by an open connection'),
  }).catch(() => {});
  await Promise.race([deletion, deadline]);
  clearTimeout(timer);
}

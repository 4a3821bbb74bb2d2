// The pending orphans queue: cards a drafting window made, waiting for the
// main window of their universe to take them into its staging tray. Their ids
// also form the keep set that survives a universe switch.

import { kvGet, kvRemove, kvSet } from '../facilities/kv';
import { KEY_PENDING_ORPHANS } from '../keys';

export interface PendingOrphan {
  universeId: string;
  cardId: string;
}

/** The queue's entries as stored, or null when missing, unparsable or not a list. */
export function readPendingOrphanQueue(): unknown[] | null {
  const text = kvGet(KEY_PENDING_ORPHANS);
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}

/** Writes the entries back, or removes the key when none are left. Throws on a failed write. */
export function writePendingOrphanQueue(entries: readonly unknown[]): void {
  if (entries.length === 0) kvRemove(KEY_PENDING_ORPHANS);
  else kvSet(KEY_PENDING_ORPHANS, JSON.stringify(entries));
}

export function cardIdOf(entry: unknown): string | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const id = (entry as { cardId?: unknown }).cardId;
  return typeof id === 'string' && id !== '' ? id : null;
}

/** Card ids of every queued entry, whatever universe it names. */
export function pendingOrphanKeepSet(): Set<string> {
  const ids = new Set<string>();
  for (const entry of readPendingOrphanQueue() ?? []) {
    const id = cardIdOf(entry);
    if (id !== null) ids.add(id);
  }
  return ids;
}

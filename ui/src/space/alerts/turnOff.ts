// Turning a card's alert off: the alert and its moment leave the card's meta
// record (through the card text store) and the cache forgets the card.

import type { CardMeta, CardMetaPatch } from '../../cards/meta/types';
import type { AlertCache } from './cache';
import type { AlertRow } from './due';

export interface AlertRecords {
  get(cardId: string): CardMeta | undefined;
  merge(cardId: string, fields: CardMetaPatch): CardMeta;
}

export interface TurnOffDeps {
  cache: AlertCache;
  records: AlertRecords;
  now?: () => number;
}

/** Answers whether the card's record was changed; a failed write is logged and leaves the alert on. */
export function turnAlertOff(cardId: string, deps: TurnOffDeps): boolean {
  const { cache, records } = deps;
  cache.drop(cardId);
  let changed = false;
  try {
    const record = records.get(cardId);
    if (record && (record.alertAt !== undefined || record.alertKind !== undefined)) {
      records.merge(cardId, { alertAt: undefined, alertKind: undefined, updatedAt: (deps.now ?? Date.now)() });
      changed = true;
    }
  } catch (err) {
    console.warn('[alerts] turning an alert off failed:', err);
  }
  cache.drop(cardId);
  return changed;
}

/** Turns off the alert of every card in the rows, once per card; answers whether there was a row. */
export function turnOffRows(rows: readonly AlertRow[], deps: TurnOffDeps): boolean {
  const ids = [...new Set(rows.map((r) => r.cardId))];
  for (const id of ids) turnAlertOff(id, deps);
  return ids.length > 0;
}

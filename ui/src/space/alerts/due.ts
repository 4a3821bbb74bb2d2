// Which cards are due and what that makes of their globes and cubes: host
// alert states, the counts of the dock's counter and the tray's rows. Pure.

import type { AlertKind, CardMeta } from '../../cards/meta/types';
import type { AlertState, DueCards } from '../items/displayColours';
import type { Cube, Globe, Id } from '../state/types';
import { parseAlertAt } from './alertTime';

export type HostKind = 'globe' | 'cube';

/** A valid alert: the moment is null when `alertAt` does not parse (never due). */
export interface CardAlert {
  at: number | null;
  kind: AlertKind;
}

export interface AlertRow {
  cardId: Id;
  hostId: Id;
  hostKind: HostKind;
  hostTitle: string;
  kind: AlertKind;
}

export interface AlertSnapshot {
  due: DueCards;
  states: ReadonlyMap<Id, Exclude<AlertState, null>>;
  counts: { alert: number; highlight: number };
}

/** Valid when `alertAt` is a string and the kind is "alert" or "highlight". */
export function alertOf(record: Pick<CardMeta, 'alertAt' | 'alertKind'> | undefined): CardAlert | null {
  if (!record || typeof record.alertAt !== 'string') return null;
  const kind = record.alertKind;
  if (kind !== 'alert' && kind !== 'highlight') return null;
  return { at: parseAlertAt(record.alertAt), kind };
}

export function isDue(alert: CardAlert | null, now: number): boolean {
  return alert !== null && alert.at !== null && alert.at <= now;
}

export type AlertLookup = (cardId: Id) => CardAlert | null;

/**
 * The due cards and their hosts' states. Runs over every card each minute, so
 * it only marks; the tray's rows are listed from its result when asked.
 */
export function computeAlerts(globes: readonly Globe[], cubes: readonly Cube[], alertFor: AlertLookup, now: number): AlertSnapshot {
  const alertCardIds = new Set<Id>();
  const highlightCardIds = new Set<Id>();
  const states = new Map<Id, 'alert' | 'highlight'>();
  const counts = { alert: 0, highlight: 0 };
  const visit = (host: Globe | Cube): void => {
    let state: AlertState = null;
    const ids = host.cardIds;
    for (let i = 0; i < ids.length; i++) {
      const cardId = ids[i];
      if (typeof cardId !== 'string') continue;
      const a = alertFor(cardId);
      if (a === null || a.at === null || a.at > now) continue;
      if (a.kind === 'alert') {
        alertCardIds.add(cardId);
        state = 'alert';
      } else {
        highlightCardIds.add(cardId);
        state ??= 'highlight';
      }
    }
    if (state) {
      states.set(host.id, state);
      counts[state] += 1;
    }
  };
  for (const g of globes) visit(g);
  for (const c of cubes) visit(c);
  return { due: { alertCardIds, highlightCardIds }, states, counts };
}

/** For each globe, then each cube, a row per due card: all alerts first, then all highlights. */
export function alertRows(globes: readonly Globe[], cubes: readonly Cube[], due: DueCards): AlertRow[] {
  const alerts: AlertRow[] = [];
  const highlights: AlertRow[] = [];
  const visit = (host: Globe | Cube, hostKind: HostKind): void => {
    const hostTitle = typeof host.title === 'string' ? host.title : '';
    for (const cardId of host.cardIds) {
      if (typeof cardId !== 'string') continue;
      if (due.alertCardIds.has(cardId)) alerts.push({ cardId, hostId: host.id, hostKind, hostTitle, kind: 'alert' });
      else if (due.highlightCardIds.has(cardId)) highlights.push({ cardId, hostId: host.id, hostKind, hostTitle, kind: 'highlight' });
    }
  };
  for (const g of globes) if (g.cardIds.length) visit(g, 'globe');
  for (const c of cubes) if (c.cardIds.length) visit(c, 'cube');
  return [...alerts, ...highlights];
}

/** "<n> alert" / "<n> alerts", "<n> highlight" / "<n> highlights". */
export function countLabel(n: number, kind: AlertKind): string {
  return `${n} ${kind}${n === 1 ? '' : 's'}`;
}

export const POPOVER = { width: 332, rowHeight: 56, bottomRoom: 120, minLeft: 12, minTop: 56 } as const;

/** Where the alert popover opens for a press at (x, y). */
export function popoverPlace(x: number, y: number, rows: number, windowWidth: number, windowHeight: number): { left: number; top: number } {
  return {
    left: Math.max(POPOVER.minLeft, Math.min(x - 150, windowWidth - POPOVER.width)),
    top: Math.max(POPOVER.minTop, Math.min(y - 12 - POPOVER.rowHeight * rows, windowHeight - POPOVER.bottomRoom)),
  };
}

// Rules of the card index: which rows, in what order, what they say, and
// where a dragged card lands.

import { MAX_CUBE_CARDS, MAX_GLOBE_CARDS } from '../../space/state/limits';
import type { Cube, Globe, Id } from '../../space/state/types';

export type RowKind = 'globe' | 'cube';

export interface IndexRow {
  kind: RowKind;
  id: Id;
  title: string;
  cardIds: readonly Id[];
  host: Globe | Cube;
}

export const UNTITLED = 'Untitled';
export const DRAG_THRESHOLD_PX = 5;

export const titleOf = (title: string): string => title.trim() || UNTITLED;

export function plural(n: number, noun: string): string {
  return `${n} ${noun}${n === 1 ? '' : 's'}`;
}

function byTitle<T extends { title: string }>(items: readonly T[]): T[] {
  const collator = new Intl.Collator(undefined, { sensitivity: 'accent' });
  return [...items].sort((a, b) => collator.compare(titleOf(a.title).toLocaleLowerCase(), titleOf(b.title).toLocaleLowerCase()));
}

/** Globes by title, then cubes by title. */
export function indexRows(globes: readonly Globe[], cubes: readonly Cube[]): IndexRow[] {
  return [
    ...byTitle(globes).map((g): IndexRow => ({ kind: 'globe', id: g.id, title: g.title, cardIds: g.cardIds, host: g })),
    ...byTitle(cubes).map((c): IndexRow => ({ kind: 'cube', id: c.id, title: c.title, cardIds: c.cardIds, host: c })),
  ];
}

export function countLine(globes: readonly Globe[], cubes: readonly Cube[]): string {
  const cards = [...globes, ...cubes].reduce((n, h) => n + h.cardIds.length, 0);
  const parts = [plural(cards, 'card'), plural(globes.length, 'globe')];
  if (cubes.length > 0) parts.push(plural(cubes.length, 'cube'));
  return parts.join(' · ');
}

export function rowCountText(row: Pick<IndexRow, 'kind' | 'cardIds'>): string {
  const n = row.cardIds.length;
  return row.kind === 'globe' ? plural(n, 'card') : `${n} of ${MAX_CUBE_CARDS} ${n === 1 ? 'card' : 'cards'}`;
}

export function capacityOf(kind: RowKind): number {
  return kind === 'globe' ? MAX_GLOBE_CARDS : MAX_CUBE_CARDS;
}

/** A row other than the card's own that already holds its maximum. */
export function isRowFull(row: Pick<IndexRow, 'kind' | 'id' | 'cardIds'>, fromRowId: Id): boolean {
  return row.id !== fromRowId && row.cardIds.length >= capacityOf(row.kind);
}

export function dragStarted(from: { x: number; y: number }, to: { x: number; y: number }): boolean {
  return Math.hypot(to.x - from.x, to.y - from.y) >= DRAG_THRESHOLD_PX;
}

export interface ThumbCentre {
  cardId: Id;
  /** Horizontal centre on screen. */
  x: number;
}

/**
 * The card before which the dragged card would land: the first thumbnail,
 * in row order and leaving out the dragged card, whose centre lies right of
 * the pointer; null for the end of the row.
 */
export function landingCard(centres: readonly ThumbCentre[], pointerX: number, draggedId: Id): Id | null {
  return centres.find((c) => c.cardId !== draggedId && c.x > pointerX)?.cardId ?? null;
}

/** The index for the move: the landing card's place in the list without the dragged card. */
export function dropIndex(cardIds: readonly Id[], draggedId: Id, beforeId: Id | null): number {
  const rest = cardIds.filter((id) => id !== draggedId);
  const at = beforeId === null ? -1 : rest.indexOf(beforeId);
  return at < 0 ? rest.length : at;
}

// Shared pieces of the state operations: collection helpers that keep the
// identity of whatever they do not change (undo and persistence compare by
// collection), and the small interfaces through which operations reach the
// user and the photo store without doing I/O themselves.

import type { AppState, Cube, Id, MindMaps } from '../types';

/** Modal dialogs shown by an operation; texts are passed exactly as the user sees them. */
export interface Dialogs {
  alert(text: string): void;
  confirm(text: string): boolean;
}

/**
 * Icon photo data kept outside the record. `putIconPhoto` reports failure by
 * throwing or returning false; the caller then keeps the photo inline.
 */
export interface IconPhotos {
  getIconPhoto(id: Id): string | undefined;
  putIconPhoto(id: Id, dataUrl: string): void | boolean;
  /** Drops the stored photo, including any copy an older version left under its own key. */
  removeIconPhoto(id: Id): void;
}

/** Uniform random fraction in [0, 1). */
export type RandomSource = () => number;

export type Warn = (...args: unknown[]) => void;

// Shared stand-ins for missing collections, so repeated reads of a record
// without cubes or mind maps compare equal. Never changed: collections are replaced.
const NO_CUBES: Cube[] = [];
const NO_MIND_MAPS: MindMaps = {};

/** The record's cubes; a missing collection reads as empty. */
export function cubesOf(state: AppState): Cube[] {
  return Array.isArray(state.cubes) ? state.cubes : NO_CUBES;
}

/** The record's mind maps; a missing collection reads as empty. */
export function mindMapsOf(state: AppState): MindMaps {
  return state.mindMaps && typeof state.mindMaps === 'object' ? state.mindMaps : NO_MIND_MAPS;
}

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

/** Records are plain JSON, so a JSON round trip is a faithful deep copy. */
export function deepCopy<T>(value: T): T {
  return JSON.parse(JSON.stringify(value)) as T;
}

/**
 * Applies `fn` to the item with `id`. Returns the same array when there is no
 * such item or `fn` returns the item unchanged.
 */
export function updateById<T extends { id: Id }>(list: T[], id: Id, fn: (item: T) => T): T[] {
  const index = list.findIndex((item) => item.id === id);
  if (index < 0) return list;
  const next = fn(list[index]);
  if (next === list[index]) return list;
  const copy = list.slice();
  copy[index] = next;
  return copy;
}

/** Applies `fn` to every item; the same array when no item changed. */
export function updateEach<T>(list: T[], fn: (item: T) => T): T[] {
  let copy: T[] | null = null;
  list.forEach((item, i) => {
    const next = fn(item);
    if (next !== item) {
      copy ??= list.slice();
      copy[i] = next;
    }
  });
  return copy ?? list;
}

export function findById<T extends { id: Id }>(list: readonly T[], id: Id | null | undefined): T | undefined {
  return id == null ? undefined : list.find((item) => item.id === id);
}

/** Removes the named items; the same array when none was there. */
export function removeIds<T extends { id: Id }>(list: T[], ids: ReadonlySet<Id>): T[] {
  const kept = list.filter((item) => !ids.has(item.id));
  return kept.length === list.length ? list : kept;
}

/** The list without the given ids; the same array when none was in it. */
export function withoutIds(list: Id[], ids: ReadonlySet<Id>): Id[] {
  const kept = list.filter((id) => !ids.has(id));
  return kept.length === list.length ? list : kept;
}

/** Appends the ids not yet in the list, in order and once each. */
export function appendMissing(list: Id[], ids: readonly Id[]): Id[] {
  const seen = new Set(list);
  const added: Id[] = [];
  for (const id of ids) {
    if (!seen.has(id)) {
      seen.add(id);
      added.push(id);
    }
  }
  return added.length === 0 ? list : [...list, ...added];
}

/** Copy of `item` without `key`; the same object when the key is absent. */
export function omitKey<T extends object, K extends keyof T>(item: T, key: K): T {
  if (!(key in item)) return item;
  const copy = { ...item };
  delete copy[key];
  return copy;
}

/** Replaces the cube collection, writing it even when the record had none. */
export function withCubes(state: AppState, cubes: Cube[]): AppState {
  return cubes === cubesOf(state) ? state : { ...state, cubes };
}

/**
 * Removes the cards from every globe, cube and the orphan list, keeping the
 * identity of every collection that held none of them.
 */
export function takeCardsEverywhere(state: AppState, cardIds: ReadonlySet<Id>): AppState {
  if (cardIds.size === 0) return state;
  const globes = updateEach(state.globes, (g) => {
    const cardIdsLeft = withoutIds(g.cardIds, cardIds);
    return cardIdsLeft === g.cardIds ? g : { ...g, cardIds: cardIdsLeft };
  });
  const oldCubes = cubesOf(state);
  const cubes = updateEach(oldCubes, (c) => {
    const cardIdsLeft = withoutIds(c.cardIds, cardIds);
    return cardIdsLeft === c.cardIds ? c : { ...c, cardIds: cardIdsLeft };
  });
  const orphanCardIds = withoutIds(state.orphanCardIds, cardIds);
  let next = state;
  if (globes !== state.globes) next = { ...next, globes };
  if (cubes !== oldCubes) next = withCubes(next, cubes);
  if (orphanCardIds !== state.orphanCardIds) next = { ...next, orphanCardIds };
  return next;
}

/** Moves one card from index `from` to index `to`; both must lie inside the list and differ. */
export function moveWithin(list: Id[], from: number, to: number): Id[] {
  const inside = (i: number) => Number.isInteger(i) && i >= 0 && i < list.length;
  if (!inside(from) || !inside(to) || from === to) return list;
  const copy = list.slice();
  const [card] = copy.splice(from, 1);
  copy.splice(to, 0, card);
  return copy;
}

type ItemCollection = 'globes' | 'icons' | 'signs' | 'spacePorts' | 'templates';

/** Applies `fn` to one item of a collection; the same record when nothing changed. */
export function patchItem<K extends ItemCollection>(
  state: AppState,
  key: K,
  id: Id,
  fn: (item: AppState[K][number]) => AppState[K][number],
): AppState {
  const list = state[key] as AppState[K][number][];
  const next = updateById(list, id, fn);
  return next === list ? state : { ...state, [key]: next };
}

/** The item at (x, y); the same item when it is already there. */
export function placedAt<T extends { x: number; y: number }>(item: T, x: number, y: number): T {
  return item.x === x && item.y === y ? item : { ...item, x, y };
}

/** The item with `size` kept inside `range`. */
export function sizedTo<T extends { size?: number }>(item: T, size: number, range: readonly [number, number]): T {
  const kept = clamp(size, range[0], range[1]);
  return item.size === kept ? item : { ...item, size: kept };
}

// To-do list edits as pure functions over the item list.

import { makeId } from '../state/ids';
import type { TodoItem } from '../state/types';

/** A stored list, with a placeholder when it is empty and junk entries dropped. */
export function itemsOf(raw: unknown): TodoItem[] {
  const list = Array.isArray(raw)
    ? raw.filter(
        (i): i is TodoItem => typeof i === 'object' && i !== null && typeof (i as TodoItem).id === 'string' && typeof (i as TodoItem).text === 'string',
      )
    : [];
  return list.length > 0 ? list.map((i) => ({ id: i.id, text: i.text, done: i.done === true })) : [{ id: 'td-placeholder', text: '', done: false }];
}

export function withText(items: readonly TodoItem[], id: string, text: string): TodoItem[] {
  return items.map((i) => (i.id === id && i.text !== text ? { ...i, text } : i));
}

export function toggled(items: readonly TodoItem[], id: string): TodoItem[] {
  return items.map((i) => (i.id === id ? { ...i, done: !i.done } : i));
}

/** Inserts an empty item after `id`; answers the list and the new item's id. */
export function insertAfter(items: readonly TodoItem[], id: string, newId: string = makeId('td')): { items: TodoItem[]; id: string } {
  const at = items.findIndex((i) => i.id === id);
  const next = [...items];
  next.splice(at < 0 ? next.length : at + 1, 0, { id: newId, text: '', done: false });
  return { items: next, id: newId };
}

/**
 * Backspace in an empty item: removes it and answers the item to edit next
 * (the previous one, or the new first). Null when it is the only item.
 */
export function removeEmpty(items: readonly TodoItem[], id: string): { items: TodoItem[]; focus: string } | null {
  if (items.length <= 1) return null;
  const at = items.findIndex((i) => i.id === id);
  if (at < 0) return null;
  const next = items.filter((i) => i.id !== id);
  return { items: next, focus: next[Math.max(0, at - 1)].id };
}

/** Moves item f to the gap g (0..length): before g, or to the end. */
export function moved(items: readonly TodoItem[], f: number, g: number): TodoItem[] {
  if (f < 0 || f >= items.length) return [...items];
  const to = g > f ? g - 1 : g;
  if (to === f) return [...items];
  const next = [...items];
  const [item] = next.splice(f, 1);
  next.splice(Math.min(to, next.length), 0, item);
  return next;
}

/** The gap for a pointer at `y`: the first row whose middle lies below it, else the end. */
export function gapAt(rowMiddles: readonly number[], y: number): number {
  const i = rowMiddles.findIndex((m) => m > y);
  return i < 0 ? rowMiddles.length : i;
}

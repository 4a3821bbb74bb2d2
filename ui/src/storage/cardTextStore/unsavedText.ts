// Card text typed in the last moments before a window goes away. The database
// write started on leaving needs the page to live on for a few round trips,
// which a reload or a close does not grant; the key-value store is written at
// once. The next window of the same universe lays these fields over its
// records and writes them to the database.

import { FIELD_CHECKS } from '../../cards/meta/clean';
import type { CardMeta, CardMetaPatch } from '../../cards/meta/types';

export const UNSAVED_TEXT_VERSION = 1;
const MAX_CARDS = 2_000;
const MAX_ID_LENGTH = 200;

/** One card's unwritten change: fields set, and fields removed. */
export interface UnsavedCard {
  set: CardMeta;
  removed: string[];
}

export interface UnsavedText {
  v: typeof UNSAVED_TEXT_VERSION;
  universeId: string;
  /** When the window left (ms since the epoch). */
  at: number;
  cards: Record<string, UnsavedCard>;
}

const FIELDS = new Set(Object.keys(FIELD_CHECKS));
const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);
const isField = (k: string): k is keyof CardMeta => FIELDS.has(k);

/** The change of `fields` in `record`: a field the record lacks was removed. */
export function unsavedCard(record: CardMeta, fields: Iterable<string>): UnsavedCard {
  const set: Record<string, unknown> = {};
  const removed: string[] = [];
  const src = record as Record<string, unknown>;
  for (const f of fields) {
    if (!isField(f)) continue;
    if (Object.hasOwn(src, f) && src[f] !== undefined) set[f] = src[f];
    else removed.push(f);
  }
  return { set: set as CardMeta, removed };
}

/** The patch that replays a card's change. */
export function patchOf(card: UnsavedCard): CardMetaPatch {
  const patch: Record<string, unknown> = { ...card.set };
  for (const f of card.removed) patch[f] = undefined;
  return patch as CardMetaPatch;
}

function parseCard(raw: unknown): UnsavedCard | null {
  if (!isObject(raw) || !isObject(raw.set) || !Array.isArray(raw.removed)) return null;
  const set: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(raw.set)) {
    // Unknown or mistyped fields make the whole entry suspect.
    if (!isField(k) || !FIELD_CHECKS[k](v)) return null;
    set[k] = v;
  }
  const removed = raw.removed;
  if (!removed.every((f): f is string => typeof f === 'string' && isField(f))) return null;
  return { set: set as CardMeta, removed: [...new Set(removed)] };
}

const PROTOTYPE_NAMES = new Set(['__proto__', 'constructor', 'prototype']);
const validId = (id: string): boolean =>
  id.length > 0 && id.length <= MAX_ID_LENGTH && /^[A-Za-z0-9_.:-]+$/.test(id) && !PROTOTYPE_NAMES.has(id);

/** The stored text read back, or null when it is anything but what this module writes. */
export function parseUnsavedText(text: string | null): UnsavedText | null {
  if (text === null) return null;
  let raw: unknown;
  try {
    raw = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(raw) || raw.v !== UNSAVED_TEXT_VERSION) return null;
  const { universeId, at, cards } = raw;
  if (typeof universeId !== 'string' || !validId(universeId)) return null;
  if (typeof at !== 'number' || !Number.isFinite(at) || at < 0) return null;
  if (!isObject(cards)) return null;
  const ids = Object.keys(cards);
  if (ids.length > MAX_CARDS || !ids.every(validId)) return null;
  const out: Record<string, UnsavedCard> = {};
  for (const id of ids) {
    const card = parseCard(cards[id]);
    if (!card) return null;
    out[id] = card;
  }
  return { v: UNSAVED_TEXT_VERSION, universeId, at, cards: out };
}

/**
 * `earlier` with `later`'s cards laid over it when both belong to one
 * universe; `later` alone otherwise.
 */
export function mergeUnsavedText(earlier: UnsavedText | null, later: UnsavedText): UnsavedText {
  if (!earlier || earlier.universeId !== later.universeId) return later;
  const cards: Record<string, UnsavedCard> = { ...earlier.cards };
  for (const [id, card] of Object.entries(later.cards)) {
    const before = cards[id];
    if (!before) {
      cards[id] = card;
      continue;
    }
    const set: Record<string, unknown> = { ...before.set };
    for (const f of card.removed) delete set[f];
    Object.assign(set, card.set);
    const removed = [...new Set([...before.removed, ...card.removed])].filter((f) => !Object.hasOwn(card.set, f));
    cards[id] = { set: set as CardMeta, removed };
  }
  return { ...later, cards };
}

/**
 * The cards to replay over `stored` records: a record written after the
 * window left (by another window) is newer and wins.
 */
export function cardsToReplay(
  unsaved: UnsavedText,
  storedUpdatedAt: (cardId: string) => number | undefined,
): [string, CardMetaPatch][] {
  return Object.entries(unsaved.cards).flatMap(([id, card]): [string, CardMetaPatch][] => {
    const stored = storedUpdatedAt(id);
    const mine = typeof card.set.updatedAt === 'number' ? card.set.updatedAt : unsaved.at;
    return stored !== undefined && stored > mine ? [] : [[id, patchOf(card)]];
  });
}

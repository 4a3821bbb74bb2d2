// Which rows of the Index are open, kept per window in the session store.

import { sessionGet, sessionSet } from '../facilities/session';
import { SESSION_INDEX_EXPANDED } from '../keys';

export interface Expansion {
  /** Expanded universes. */
  u: string[];
  /** Expanded globes and cubes. */
  g: string[];
  /** Universes whose unfiled cards are open. */
  f: string[];
}

export const NO_EXPANSION: Expansion = { u: [], g: [], f: [] };

const ids = (v: unknown): string[] => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string').slice(0, 10_000) : []);

export function readExpansion(): Expansion {
  try {
    const v = JSON.parse(sessionGet(SESSION_INDEX_EXPANDED) ?? 'null') as Record<string, unknown> | null;
    if (typeof v !== 'object' || v === null) return NO_EXPANSION;
    return { u: ids(v.u), g: ids(v.g), f: ids(v.f) };
  } catch {
    return NO_EXPANSION;
  }
}

export function writeExpansion(e: Expansion): void {
  try {
    sessionSet(SESSION_INDEX_EXPANDED, JSON.stringify(e));
  } catch {
    /* only a convenience for the next reload */
  }
}

export function toggled(e: Expansion, part: keyof Expansion, id: string): Expansion {
  const list = e[part];
  return { ...e, [part]: list.includes(id) ? list.filter((x) => x !== id) : [...list, id] };
}

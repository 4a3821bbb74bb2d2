// The canvas selection: a set of item ids kept beside the record, never in it.
// Moving a selection resolves each id to the item that really moves.

import type { AppState, Id } from '../types';
import { cubesOf, findById, patchItem, updateById, withCubes } from './common';
import { clampInto, MOVE_RANGES, type Range2D } from './placement';

export type Selection = readonly Id[];

/** Pseudo id under which the rubber band selects the snow globe. */
export const SNOW_GLOBE_ID = '__snow_globe__';

export const EMPTY_SELECTION: Selection = Object.freeze([]) as Selection;

/** Result of an operation that also decides the canvas selection. */
export interface WithSelection {
  state: AppState;
  selection: Selection;
}

/** The new selection, each id once. */
export function onSelectionChange(ids: Iterable<Id>): Selection {
  return [...new Set(ids)];
}

type TargetKind = 'globe' | 'icon' | 'cube' | 'template' | 'sign';

const COLLECTIONS = { globe: 'globes', icon: 'icons', template: 'templates', sign: 'signs' } as const;

interface Target {
  kind: TargetKind;
  id: Id;
}

/** What moves when the item behind `id` is part of a moved selection; null when nothing does. */
function targetOf(state: AppState, id: Id): Target | null {
  const globe = findById(state.globes, id);
  if (globe) {
    if (findById(state.icons, globe.attachedIconId)) return { kind: 'icon', id: globe.attachedIconId as Id };
    const host = findById(state.globes, globe.moonOfGlobeId);
    if (host) return { kind: 'globe', id: host.id };
    if (findById(state.templates, globe.orbitPathId)) return null;
    return { kind: 'globe', id };
  }
  const cube = findById(cubesOf(state), id);
  if (cube) {
    if (findById(state.globes, cube.moonOfGlobeId) || findById(state.templates, cube.orbitPathId)) return null;
    return { kind: 'cube', id };
  }
  if (findById(state.signs, id)) return { kind: 'sign', id };
  if (findById(state.icons, id)) return { kind: 'icon', id };
  if (findById(state.templates, id)) return { kind: 'template', id };
  return null;
}

function moved<T extends { x: number; y: number }>(item: T, dx: number, dy: number, range: Range2D): T {
  const p = clampInto({ x: item.x + dx, y: item.y + dy }, range);
  return p.x === item.x && p.y === item.y ? item : { ...item, ...p };
}

/**
 * Moves the selected items by (dx, dy) normalised. Attached globes move their
 * icon, moons their host; riders and moon cubes stay with what they circle.
 * Every target moves once and is kept inside its kind's range.
 */
export function onMoveSelection(state: AppState, dx: number, dy: number, ids: Iterable<Id>): AppState {
  if ((dx === 0 && dy === 0) || !Number.isFinite(dx) || !Number.isFinite(dy)) return state;
  const targets = new Map<string, Target>();
  for (const id of ids) {
    const t = targetOf(state, id);
    if (t) targets.set(`${t.kind}:${t.id}`, t);
  }
  let next = state;
  for (const t of targets.values()) {
    const range = MOVE_RANGES[t.kind];
    next =
      t.kind === 'cube'
        ? withCubes(next, updateById(cubesOf(next), t.id, (c) => moved(c, dx, dy, range)))
        : patchItem(next, COLLECTIONS[t.kind], t.id, (item) => moved(item, dx, dy, range));
  }
  return next;
}

// Template operations. Kind-specific ones ignore templates of other kinds.

import { normaliseHexInput } from '../colours';
import { STAGE_UNITS_X, STAGE_UNITS_Y } from '../limits';
import type { AppState, Id, PopTextColor, Template, TemplateKind, TodoItem } from '../types';
import { clamp, cubesOf, findById, omitKey, patchItem, placedAt, updateEach, withCubes } from './common';
import { DEFAULT_ARM, DEFAULT_LINE_HALF } from './create';

function patchTemplate(state: AppState, id: Id, fn: (t: Template) => Template, kind?: TemplateKind): AppState {
  return patchItem(state, 'templates', id, (t) => (kind !== undefined && t.kind !== kind ? t : fn(t)));
}

/** Sets an optional field, removing it for null or undefined. */
function setOrRemove<K extends keyof Template>(t: Template, key: K, value: Template[K] | null | undefined): Template {
  return value === null || value === undefined ? omitKey(t, key) : { ...t, [key]: value };
}

export function onTemplateMove(state: AppState, id: Id, x: number, y: number): AppState {
  return patchTemplate(state, id, (t) => placedAt(t, x, y));
}

export function onTemplateResize(state: AppState, id: Id, w: number, h: number): AppState {
  return patchTemplate(state, id, (t) => (t.w === w && t.h === h ? t : { ...t, w, h }));
}

export type Arm = 'L' | 'R' | 'U' | 'D';

const ARM_FIELDS = { L: 'armL', R: 'armR', U: 'armU', D: 'armD' } as const;

/** Sets one arm of an x·y graph; its box always spans the longest arm on each axis. */
export function onTemplateArmResize(state: AppState, id: Id, arm: Arm, length: number): AppState {
  if (!(arm in ARM_FIELDS)) return state;
  return patchTemplate(
    state,
    id,
    (t) => {
      const next: Template = { ...t, [ARM_FIELDS[arm]]: length };
      const armOf = (v: number | undefined) => v ?? DEFAULT_ARM;
      return {
        ...next,
        w: 2 * Math.max(armOf(next.armL), armOf(next.armR)),
        h: 2 * Math.max(armOf(next.armU), armOf(next.armD)),
      };
    },
    'xy-graph',
  );
}

/** End points of a line; missing ones fall back to a level line of the default or arm lengths. */
export function lineEnds(t: Template): { x1: number; y1: number; x2: number; y2: number } {
  return {
    x1: t.lineX1 ?? -(t.armL ?? DEFAULT_LINE_HALF),
    y1: t.lineY1 ?? 0,
    x2: t.lineX2 ?? (t.armR ?? DEFAULT_LINE_HALF),
    y2: t.lineY2 ?? 0,
  };
}

/** Moves one end of a line; the box grows or shrinks to hold both ends with a margin. */
export function onTemplateEndpointMove(state: AppState, id: Id, end: 1 | 2, x: number, y: number): AppState {
  return patchTemplate(
    state,
    id,
    (t) => {
      const ends = lineEnds(t);
      const next = end === 1 ? { ...t, lineX1: x, lineY1: y } : { ...t, lineX2: x, lineY2: y };
      const [x1, y1, x2, y2] = end === 1 ? [x, y, ends.x2, ends.y2] : [ends.x1, ends.y1, x, y];
      return {
        ...next,
        w: 2 * Math.max(Math.abs(x1), Math.abs(x2)) + 24,
        h: Math.max(24, 2 * Math.max(Math.abs(y1), Math.abs(y2)) + 24),
      };
    },
    'line',
  );
}

/** A template counts as in front unless `inFront` is false. */
export function onTemplateLayerToggle(state: AppState, id: Id): AppState {
  return patchTemplate(state, id, (t) => ({ ...t, inFront: t.inFront === false }));
}

export function onTemplateSetDates(state: AppState, id: Id, month: number | null, year: number | null): AppState {
  return patchTemplate(state, id, (t) => setOrRemove(setOrRemove(t, 'month', month), 'year', year));
}

export function onTemplateSetWeek(state: AppState, id: Id, anchor: string | null): AppState {
  return patchTemplate(state, id, (t) => setOrRemove(t, 'weekAnchor', anchor));
}

export function onTemplateSetTodos(state: AppState, id: Id, items: TodoItem[]): AppState {
  return patchTemplate(state, id, (t) => ({ ...t, todoItems: items }));
}

export function onTemplateSetPopText(state: AppState, id: Id, text: string): AppState {
  return patchTemplate(state, id, (t) => setOrRemove(t, 'popText', text === '' ? null : text), 'pop');
}

/** Takes a typed hex colour; anything that is not 3 or 6 hex digits is ignored. */
export function onTemplateSetPopFill(state: AppState, id: Id, colour: string): AppState {
  const fill = normaliseHexInput(colour);
  if (fill === null) return state;
  return patchTemplate(state, id, (t) => (t.popFill === fill ? t : { ...t, popFill: fill }), 'pop');
}

const POP_TEXT_COLOURS: readonly PopTextColor[] = ['black', 'white', 'grey', 'red'];

export function onTemplateSetPopTextColor(state: AppState, id: Id, name: PopTextColor): AppState {
  if (!POP_TEXT_COLOURS.includes(name)) return state;
  return patchTemplate(state, id, (t) => (t.popTextColor === name ? t : { ...t, popTextColor: name }), 'pop');
}

export interface TimerFields {
  timerTotalSec?: number;
  timerEndAt?: number | null;
  timerRemainingSec?: number | null;
}

/** Merges the given timer fields; other fields of the argument are not taken. */
export function onTemplateSetTimer(state: AppState, id: Id, fields: TimerFields): AppState {
  const picked: TimerFields = {};
  if ('timerTotalSec' in fields) picked.timerTotalSec = fields.timerTotalSec;
  if ('timerEndAt' in fields) picked.timerEndAt = fields.timerEndAt;
  if ('timerRemainingSec' in fields) picked.timerRemainingSec = fields.timerRemainingSec;
  return patchTemplate(state, id, (t) => ({ ...t, ...picked }), 'timer');
}

/** Where a rider of an orbit template sits on its ellipse at `phase`. */
export function pointOnOrbit(t: Template, phase: number): { x: number; y: number } {
  const rx = Math.max(12, t.w / 2 - 8);
  const ry = Math.max(12, t.h / 2 - 8);
  const angle = 2 * Math.PI * phase;
  return { x: t.x + (Math.cos(angle) * rx) / STAGE_UNITS_X, y: t.y + (Math.sin(angle) * ry) / STAGE_UNITS_Y };
}

/**
 * Removes the template. An orbit first sets its riders down where they are
 * on the ellipse, kept on the stage.
 */
export function onTemplateDelete(state: AppState, id: Id): AppState {
  const template = findById(state.templates, id);
  if (!template) return state;
  let next: AppState = { ...state, templates: state.templates.filter((t) => t.id !== id) };
  if (template.kind === 'orbit') {
    const release = <T extends { x: number; y: number; orbitPathId?: Id | null; orbitPhase?: number }>(
      item: T,
      yMin: number,
    ): T => {
      if (item.orbitPathId !== id) return item;
      const p = pointOnOrbit(template, item.orbitPhase ?? 0);
      return { ...item, x: clamp(p.x, 0.04, 0.96), y: clamp(p.y, yMin, 0.92), orbitPathId: null };
    };
    const globes = updateEach(next.globes, (g) => release(g, 0.04));
    next = withCubes({ ...next, globes }, updateEach(cubesOf(next), (c) => release(c, 0.02)));
  }
  return next;
}

// Making new items. Each returns the new record together with the new id.

import { DEFAULT_RING_COLOR, DEFAULT_POP_FILL } from '../colours';
import { makeId } from '../ids';
import { GLOBE_ASK_FROM, MAX_GLOBE_CARDS } from '../limits';
import type { AppState, Cube, Globe, Id, LineVariant, Sign, Template, TemplateKind } from '../types';
import { cubesOf, findById, type Dialogs, type RandomSource, updateById, withCubes } from './common';
import { freeSpot, type Point } from './placement';

export const UNTITLED = 'Untitled';
export const NEW_SIGN_TEXT = 'NEW SIGN';
export const NEW_SIGN_SIZE = 56;

/** Size (w × h, stage units) of a template when it is made. */
export const TEMPLATE_SIZES: Readonly<Record<TemplateKind, { w: number; h: number }>> = {
  'calendar-grid': { w: 620, h: 400 },
  'week-strip': { w: 700, h: 150 },
  'blank-box': { w: 280, h: 220 },
  'day-strip': { w: 150, h: 720 },
  'music-staff': { w: 470, h: 230 },
  'day-x-day': { w: 900, h: 540 },
  orbit: { w: 440, h: 280 },
  'xy-graph': { w: 300, h: 300 },
  line: { w: 280, h: 24 },
  todo: { w: 260, h: 120 },
  pop: { w: 180, h: 180 },
  timer: { w: 170, h: 170 },
};

export const DEFAULT_ARM = 150;
export const DEFAULT_LINE_HALF = 140;

export interface Created {
  state: AppState;
  id: Id;
}

export function globeFullText(): string {
  return `This globe already has ${MAX_GLOBE_CARDS} cards (the maximum). Make a new globe or move a card off this one first.`;
}

export function approachingLimitText(count: number): string {
  return `Approaching limit: this globe has ${count} of ${MAX_GLOBE_CARDS} cards (${MAX_GLOBE_CARDS - count} slots left). Add another?`;
}

/**
 * A new card: onto the focused globe (asking near the limit, refusing at it),
 * else into the staging tray; then it is the opened card. `id` is null when
 * the card was not made.
 */
export function createCard(state: AppState, dialogs: Dialogs): { state: AppState; id: Id | null } {
  const focused = findById(state.globes, state.focusedGlobeId);
  if (focused) {
    const count = focused.cardIds.length;
    if (count >= MAX_GLOBE_CARDS) {
      dialogs.alert(globeFullText());
      return { state, id: null };
    }
    if (count >= GLOBE_ASK_FROM && !dialogs.confirm(approachingLimitText(count))) return { state, id: null };
    const id = makeId('c');
    const globes = updateById(state.globes, focused.id, (g) => ({ ...g, cardIds: [...g.cardIds, id] }));
    return { state: { ...state, globes, openedCardId: id }, id };
  }
  const id = makeId('c');
  return { state: { ...state, orphanCardIds: [...state.orphanCardIds, id], openedCardId: id }, id };
}

function positions(...lists: readonly (readonly Point[])[]): Point[] {
  return lists.flat();
}

export function createGlobe(state: AppState, title?: string, random?: RandomSource): Created {
  const spot = freeSpot(positions(state.globes, cubesOf(state), state.icons, state.signs), 'centre-first', random);
  const trimmed = typeof title === 'string' ? title.trim() : '';
  const globe: Globe = {
    id: makeId('g'),
    title: trimmed || UNTITLED,
    x: spot.x,
    y: spot.y,
    ringColor: DEFAULT_RING_COLOR,
    cardIds: [],
  };
  return { state: { ...state, globes: [...state.globes, globe] }, id: globe.id };
}

export function createCube(state: AppState, random?: RandomSource): Created {
  const cubes = cubesOf(state);
  const spot = freeSpot(positions(cubes, state.globes), 'centre-first', random);
  const cube: Cube = {
    id: makeId('cube'),
    title: UNTITLED,
    x: spot.x,
    y: spot.y,
    cardIds: [],
    moonOfGlobeId: null,
    moonAngle0: 0,
    orbitPathId: null,
  };
  return { state: withCubes(state, [...cubes, cube]), id: cube.id };
}

/** The new sign starts in text editing; the caller marks its id for that. */
export function createSign(state: AppState, random?: RandomSource): Created {
  const spot = freeSpot(positions(state.signs, state.globes, cubesOf(state), state.icons), 'centre-first', random);
  const sign: Sign = { id: makeId('s'), text: NEW_SIGN_TEXT, x: spot.x, y: spot.y, size: NEW_SIGN_SIZE, inFront: false };
  return { state: { ...state, signs: [...state.signs, sign] }, id: sign.id };
}

export function createTemplate(
  state: AppState,
  kind: TemplateKind,
  lineVariant?: LineVariant,
  random?: RandomSource,
): Created {
  const size = TEMPLATE_SIZES[kind];
  const spot =
    kind === 'pop' || kind === 'timer'
      ? freeSpot(positions(state.globes, cubesOf(state), state.icons, state.signs), 'centre-first', random)
      : { x: 0.5, y: 0.5 };
  const template: Template = { id: makeId('tpl'), kind, x: spot.x, y: spot.y, w: size.w, h: size.h, ...templateExtras(kind, lineVariant) };
  return { state: { ...state, templates: [...state.templates, template] }, id: template.id };
}

function templateExtras(kind: TemplateKind, lineVariant?: LineVariant): Partial<Template> {
  switch (kind) {
    case 'xy-graph':
      return { armL: DEFAULT_ARM, armR: DEFAULT_ARM, armU: DEFAULT_ARM, armD: DEFAULT_ARM };
    case 'line':
      return {
        lineX1: -DEFAULT_LINE_HALF,
        lineY1: 0,
        lineX2: DEFAULT_LINE_HALF,
        lineY2: 0,
        lineVariant: lineVariant ?? 'plain',
      };
    case 'todo':
      return { todoItems: [{ id: makeId('td'), text: '', done: false }] };
    case 'pop':
      return { popShape: 'circle', popFill: DEFAULT_POP_FILL, popTextColor: 'black', inFront: false };
    default:
      return {};
  }
}

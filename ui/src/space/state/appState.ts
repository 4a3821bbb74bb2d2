// Reading, repairing and writing the app state record. Loading never fails:
// whatever is stored, the window starts with a usable record.

import { kvGet } from '../../storage/facilities/kv';
import { isJsonObject as isObject, parseJsonObject, type JsonObject as Obj } from '../../storage/json';
import { KEY_APP_STATE } from '../../storage/keys';
import { DEFAULT_RING_COLOR } from './colours';
import { makeId, type IdPrefix } from './ids';
import type {
  AppState,
  Cube,
  Globe,
  Icon,
  IconSource,
  MindMaps,
  Sign,
  SpacePort,
  Template,
  TemplateKind,
} from './types';

const str = (v: unknown, d: string): string => (typeof v === 'string' ? v : d);
const num = (v: unknown, d: number): number => (typeof v === 'number' && Number.isFinite(v) ? v : d);
const idOrNull = (v: unknown): string | null => (typeof v === 'string' ? v : null);
const stringList = (v: unknown): string[] =>
  Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];

function list<T>(v: unknown, repair: (o: Obj) => T | null): T[] {
  if (!Array.isArray(v)) return [];
  const out: T[] = [];
  for (const item of v) {
    if (!isObject(item)) continue;
    const r = repair(item);
    if (r !== null) out.push(r);
  }
  return out;
}

// Items keep any fields they carry; only what every view relies on is repaired.
// An item without an id gets a fresh one rather than being dropped with its cards.
function withId(o: Obj, prefix: IdPrefix): string {
  return typeof o.id === 'string' && o.id !== '' ? o.id : makeId(prefix);
}

function repairGlobe(o: Obj): Globe {
  return {
    ...o,
    id: withId(o, 'g'),
    title: str(o.title, 'Untitled'),
    x: num(o.x, 0.5),
    y: num(o.y, 0.5),
    ringColor: str(o.ringColor, DEFAULT_RING_COLOR),
    cardIds: stringList(o.cardIds),
  } as Globe;
}

function repairCube(o: Obj): Cube {
  return {
    ...o,
    id: withId(o, 'cube'),
    title: str(o.title, 'Untitled'),
    x: num(o.x, 0.5),
    y: num(o.y, 0.5),
    cardIds: stringList(o.cardIds),
    moonOfGlobeId: idOrNull(o.moonOfGlobeId),
    moonAngle0: num(o.moonAngle0, 0),
    orbitPathId: idOrNull(o.orbitPathId),
  } as Cube;
}

function repairSign(o: Obj): Sign {
  return {
    ...o,
    id: withId(o, 's'),
    text: str(o.text, 'NEW SIGN'),
    x: num(o.x, 0.5),
    y: num(o.y, 0.5),
    size: num(o.size, 56),
    inFront: o.inFront === true,
  } as Sign;
}

function repairIconSource(v: unknown): IconSource {
  if (isObject(v) && v.kind === 'photo') return { ...v, kind: 'photo', dataUrl: str(v.dataUrl, '') };
  if (isObject(v) && v.kind === 'builtin' && typeof v.key === 'string') return { ...v, kind: 'builtin', key: v.key };
  return { kind: 'photo', dataUrl: '' };
}

function repairIcon(o: Obj): Icon {
  return {
    ...o,
    id: withId(o, 'i'),
    source: repairIconSource(o.source),
    frameColor: str(o.frameColor, 'none'),
    x: num(o.x, 0.5),
    y: num(o.y, 0.5),
  } as Icon;
}

function repairSpacePort(o: Obj): SpacePort | null {
  // Ports hold no cards and nothing creates them: one without an id is dropped.
  if (typeof o.id !== 'string' || o.id === '') return null;
  return { ...o, id: o.id, x: num(o.x, 0.5), y: num(o.y, 0.5) } as SpacePort;
}

function repairTemplate(o: Obj): Template | null {
  if (typeof o.kind !== 'string') return null;
  return {
    ...o,
    id: withId(o, 'tpl'),
    kind: o.kind as TemplateKind,
    x: num(o.x, 0.5),
    y: num(o.y, 0.5),
    w: num(o.w, 200),
    h: num(o.h, 200),
  } as Template;
}

function newGlobe(cardIds: string[]): Globe {
  return { id: makeId('g'), title: 'Untitled', x: 0.5, y: 0.5, ringColor: DEFAULT_RING_COLOR, cardIds };
}

/** A record with every required collection empty and nothing focused, plus the parts given. */
export function emptyAppState(parts: Partial<AppState> = {}): AppState {
  return {
    globes: [],
    icons: [],
    signs: [],
    spacePorts: [],
    templates: [],
    orphanCardIds: [],
    focusedGlobeId: null,
    openedCardId: null,
    ...parts,
  };
}

function oneGlobeState(cardIds: string[]): AppState {
  return emptyAppState({ globes: [newGlobe(cardIds)], cubes: [], focusedCubeId: null, mindMaps: {} });
}

/** The record a window starts from when nothing usable is stored. */
export function defaultAppState(): AppState {
  return oneGlobeState([]);
}

/** The record a new universe is created with: the default, without the newer members. */
export function newUniverseAppState(): AppState {
  const { cubes: _c, focusedCubeId: _f, mindMaps: _m, ...rest } = defaultAppState();
  return rest;
}

/**
 * The stored record, repaired; null when the text holds no app state
 * (missing, unparsable, not an object, neither `globes` nor `cards`).
 */
export function parseStoredAppState(text: string | null): AppState | null {
  const raw = parseJsonObject(text);
  if (!raw) return null;
  if (Array.isArray(raw.globes)) {
    const state: AppState = {
      globes: list(raw.globes, repairGlobe),
      icons: list(raw.icons, repairIcon),
      signs: list(raw.signs, repairSign),
      spacePorts: list(raw.spacePorts, repairSpacePort),
      templates: list(raw.templates, repairTemplate),
      orphanCardIds: stringList(raw.orphanCardIds),
      focusedGlobeId: idOrNull(raw.focusedGlobeId),
      focusedCubeId: idOrNull(raw.focusedCubeId),
      openedCardId: idOrNull(raw.openedCardId),
    };
    if (Array.isArray(raw.cubes)) state.cubes = list(raw.cubes, repairCube);
    if (isObject(raw.mindMaps)) state.mindMaps = raw.mindMaps as MindMaps;
    return state;
  }
  if (Array.isArray(raw.cards)) {
    // The oldest format: one flat list of cards.
    return oneGlobeState(stringList(raw.cards));
  }
  return null;
}

export function hasContent(s: AppState): boolean {
  return (
    s.globes.length > 0 ||
    s.orphanCardIds.length > 0 ||
    (s.cubes?.length ?? 0) > 0 ||
    s.icons.length > 0 ||
    s.signs.length > 0 ||
    s.spacePorts.length > 0 ||
    s.templates.length > 0 ||
    Object.keys(s.mindMaps ?? {}).length > 0
  );
}

/** The record to start the window with: the stored one unfocused, else the default. */
export function loadAppState(text: string | null): AppState {
  const stored = parseStoredAppState(text);
  if (!stored || !hasContent(stored)) return defaultAppState();
  return { ...stored, focusedGlobeId: null, focusedCubeId: null, openedCardId: null };
}

export function readAppState(): AppState {
  return loadAppState(kvGet(KEY_APP_STATE));
}

/** JSON text of the whole record with its fields in their fixed order; absent members stay absent. */
export function serialiseAppState(s: AppState): string {
  return JSON.stringify({
    globes: s.globes,
    icons: s.icons,
    signs: s.signs,
    spacePorts: s.spacePorts,
    templates: s.templates,
    cubes: s.cubes,
    orphanCardIds: s.orphanCardIds,
    focusedGlobeId: s.focusedGlobeId,
    focusedCubeId: s.focusedCubeId,
    openedCardId: s.openedCardId,
    mindMaps: s.mindMaps,
  });
}

// Fresh ids for a copied bundle, so a duplicated universe shares no item id
// with its source. Works on the stored JSON loosely: fields it does not know
// are carried over untouched.

import { KEY_APP_STATE, cardMetaKey, parseCardMetaKey } from '../keys';
import type { UniverseBundle } from './types';
import { newUniverseId } from './ids';
import { bareRecord } from '../bundle/fileBundle';

type Json = Record<string, unknown>;
type IdMap = Map<string, string>;

function isRecord(v: unknown): v is Json {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

function list(v: unknown): unknown[] {
  return Array.isArray(v) ? v : [];
}

function records(v: unknown): Json[] {
  return list(v).filter(isRecord);
}

interface IdMaps {
  globes: IdMap;
  cards: IdMap;
  cubes: IdMap;
  icons: IdMap;
  signs: IdMap;
  ports: IdMap;
  templates: IdMap;
}

function buildMaps(state: Json, fresh: () => string): IdMaps {
  const mapIds = (items: unknown, prefix: string): IdMap => {
    const m: IdMap = new Map();
    for (const item of records(items)) {
      if (typeof item.id === 'string' && !m.has(item.id)) m.set(item.id, prefix + fresh());
    }
    return m;
  };
  const cards: IdMap = new Map();
  const meet = (ids: unknown): void => {
    for (const id of list(ids)) {
      if (typeof id === 'string' && id !== '' && !cards.has(id)) cards.set(id, 'c-' + fresh());
    }
  };
  for (const g of records(state.globes)) meet(g.cardIds);
  for (const c of records(state.cubes)) meet(c.cardIds);
  meet(state.orphanCardIds);
  return {
    globes: mapIds(state.globes, 'g-'),
    cards,
    cubes: Array.isArray(state.cubes) ? mapIds(state.cubes, 'cube-') : new Map(),
    icons: mapIds(state.icons, 'i-'),
    signs: mapIds(state.signs, 's-'),
    ports: mapIds(state.spacePorts, 'sp-'),
    templates: mapIds(state.templates, 'tpl-'),
  };
}

/** A reference through its map; references to unknown targets stay as they are. */
function through(map: IdMap, value: unknown): unknown {
  return typeof value === 'string' ? (map.get(value) ?? value) : value;
}

function withRef(item: Json, field: string, map: IdMap): Json {
  return field in item ? { ...item, [field]: through(map, item[field]) } : item;
}

function idsThrough(map: IdMap, ids: unknown): unknown {
  return Array.isArray(ids) ? ids.map((id) => through(map, id)) : ids;
}

function renameItems(items: unknown, map: IdMap, extra: (item: Json) => Json = (i) => i): unknown {
  if (!Array.isArray(items)) return items;
  return items.map((item) => (isRecord(item) ? extra({ ...item, id: through(map, item.id) }) : item));
}

/** A mind map node's media names a card or an icon. */
function mediaThrough(maps: IdMaps, value: unknown): unknown {
  if (typeof value !== 'string') return value;
  return maps.cards.get(value) ?? maps.icons.get(value) ?? value;
}

function remapMindMaps(mindMaps: unknown, maps: IdMaps): unknown {
  if (!isRecord(mindMaps)) return mindMaps;
  // Keyed by ids: no prototype, so an id such as `__proto__` stays an entry.
  const out = bareRecord<unknown>();
  for (const [key, value] of Object.entries(mindMaps)) {
    // A globe's own map is keyed by its globe id and follows the globe.
    const newKey = key.startsWith('globe:') ? 'globe:' + String(through(maps.globes, key.slice(6))) : key;
    if (!isRecord(value)) {
      out[newKey] = value;
      continue;
    }
    const map: Json = { ...value };
    if (newKey !== key && map.id === key) map.id = newKey;
    if (isRecord(value.nodes)) {
      const nodes = bareRecord<unknown>();
      for (const [nodeId, node] of Object.entries(value.nodes)) {
        if (!isRecord(node)) {
          nodes[nodeId] = node;
          continue;
        }
        let n = withRef(node, 'globeId', maps.globes);
        if ('mediaRef' in n) n = { ...n, mediaRef: mediaThrough(maps, n.mediaRef) };
        nodes[nodeId] = n;
      }
      map.nodes = nodes;
    }
    out[newKey] = map;
  }
  return out;
}

function remapState(state: Json, maps: IdMaps): Json {
  const next: Json = { ...state };
  next.globes = renameItems(state.globes, maps.globes, (g) => {
    let out: Json = { ...g, cardIds: idsThrough(maps.cards, g.cardIds) };
    out = withRef(out, 'attachedIconId', maps.icons);
    out = withRef(out, 'moonOfGlobeId', maps.globes);
    out = withRef(out, 'dockedToPortId', maps.ports);
    // Orbit riders keep riding their (copied) orbit template.
    return withRef(out, 'orbitPathId', maps.templates);
  });
  if (Array.isArray(state.cubes)) {
    next.cubes = renameItems(state.cubes, maps.cubes, (c) => {
      let out: Json = { ...c, cardIds: idsThrough(maps.cards, c.cardIds) };
      out = withRef(out, 'moonOfGlobeId', maps.globes);
      return withRef(out, 'orbitPathId', maps.templates);
    });
  }
  next.icons = renameItems(state.icons, maps.icons);
  next.signs = renameItems(state.signs, maps.signs);
  next.spacePorts = renameItems(state.spacePorts, maps.ports);
  next.templates = renameItems(state.templates, maps.templates);
  next.orphanCardIds = idsThrough(maps.cards, state.orphanCardIds);
  if ('mindMaps' in state) next.mindMaps = remapMindMaps(state.mindMaps, maps);
  next.focusedGlobeId = null;
  if ('focusedCubeId' in state) next.focusedCubeId = null;
  next.openedCardId = null;
  return next;
}

function renameKeys(values: Record<string, string> | undefined, map: IdMap): Record<string, string> | undefined {
  if (!values) return values;
  return Object.fromEntries(Object.entries(values).map(([key, value]) => [map.get(key) ?? key, value]));
}

/**
 * Gives a (deep-copied) bundle fresh item ids. The bundle is returned as it
 * is when it has no app state or the app state does not parse.
 */
export function withFreshIds(bundle: UniverseBundle, fresh: () => string = newUniverseId): UniverseBundle {
  const text = bundle.localStorage[KEY_APP_STATE];
  if (typeof text !== 'string') return bundle;
  let state: unknown;
  try {
    state = JSON.parse(text);
  } catch {
    console.warn('[universes] remap: app state parse failed');
    return bundle;
  }
  if (!isRecord(state)) {
    console.warn('[universes] remap: app state parse failed');
    return bundle;
  }
  const maps = buildMaps(state, fresh);
  const localStorage = bareRecord<string>();
  for (const [key, value] of Object.entries(bundle.localStorage)) {
    const cardId = parseCardMetaKey(key);
    const newId = cardId === null ? undefined : maps.cards.get(cardId);
    localStorage[newId === undefined ? key : cardMetaKey(newId)] = value;
  }
  localStorage[KEY_APP_STATE] = JSON.stringify(remapState(state, maps));
  const blobs = bundle.blobs;
  return {
    localStorage,
    blobs: {
      ...blobs,
      ...(blobs.cardSvgs ? { cardSvgs: renameKeys(blobs.cardSvgs, maps.cards) } : {}),
      ...(blobs.cardScenes ? { cardScenes: renameKeys(blobs.cardScenes, maps.cards) } : {}),
      ...(blobs.iconPhotos ? { iconPhotos: renameKeys(blobs.iconPhotos, maps.icons) } : {}),
    },
  };
}

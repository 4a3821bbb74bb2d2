// Mind map records in the app state: making, choosing and deleting maps.
// The board edits them; the main window stores them (see mindmap/messages).

import { makeMindMapKey } from '../ids';
import type { AppState, MindMap } from '../types';
import { type Dialogs, mindMapsOf } from './common';

export const GLOBE_MAP_PREFIX = 'globe:';
export const ROOT_MAP_KEY = 'root';
export const CORE_NODE_ID = 'core';
export const CORE_TOPIC = 'Core Topic';
export const DELETE_MIND_MAP_TEXT = 'Delete this mind map? This cannot be undone.';

/** Key of the map that belongs to a globe. */
export function globeMapKey(globeId: string): string {
  return GLOBE_MAP_PREFIX + globeId;
}

/** A new standalone map: just the core topic. */
export function newMindMap(key: string): MindMap {
  return {
    id: key,
    rootId: CORE_NODE_ID,
    nodes: { [CORE_NODE_ID]: { id: CORE_NODE_ID, parentId: null, level: 0, label: CORE_TOPIC, slot: null } },
  };
}

export function createMindMap(state: AppState): { state: AppState; key: string } {
  const maps = mindMapsOf(state);
  const made = makeMindMapKey();
  // Keys carry the time and a random part; a clash is unlikely but would overwrite a map.
  let key = made;
  for (let n = 2; key in maps; n++) key = `${made}${n.toString(36)}`;
  return { state: { ...state, mindMaps: { ...maps, [key]: newMindMap(key) } }, key };
}

/** The map "Mind Map Maker" opens: the last standalone map, or a new one when there is none. */
export function openMindMapMaker(state: AppState): { state: AppState; key: string } {
  const maps = mindMapsOf(state);
  const standalone = Object.keys(maps).filter((key) => !key.startsWith(GLOBE_MAP_PREFIX) && maps[key]);
  const last = standalone[standalone.length - 1];
  return last === undefined ? createMindMap(state) : { state, key: last };
}

/** Removes the map after the user agrees. */
export function deleteMindMap(state: AppState, key: string, dialogs: Pick<Dialogs, 'confirm'>): AppState {
  const maps = mindMapsOf(state);
  if (!(key in maps) || !dialogs.confirm(DELETE_MIND_MAP_TEXT)) return state;
  const rest = { ...maps };
  delete rest[key];
  return { ...state, mindMaps: rest };
}

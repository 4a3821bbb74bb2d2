// The main window's answers to the board's messages, as a pure step from the
// app state and one message to the new state and the replies to send.

import { findById, mindMapsOf, type RandomSource, type Warn } from '../../space/state/ops/common';
import { createGlobe } from '../../space/state/ops/create';
import { ROOT_MAP_KEY } from '../../space/state/ops/mindMaps';
import type { AppState, Id } from '../../space/state/types';
import { treeToMindMap } from './convert';
import {
  type IncomingMessage,
  type MainReply,
  MSG_CREATE_GLOBE_FOR_NODE,
  MSG_FOCUS_GLOBE,
  MSG_GLOBE_CREATED,
  MSG_MAP_SAVED,
  MSG_MINDMAP_UPDATED,
} from './types';

export interface HandleDeps {
  /** Stamp for replies, milliseconds. */
  now: () => number;
  random?: RandomSource;
  warn?: Warn;
}

export interface Handled {
  state: AppState;
  replies: MainReply[];
}

function nonEmptyString(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** Opens the globe in the focused view, leaving any focused cube. */
function focusGlobe(state: AppState, globeId: Id): AppState {
  if (state.focusedGlobeId === globeId && (state.focusedCubeId ?? null) === null) return state;
  return { ...state, focusedGlobeId: globeId, focusedCubeId: null };
}

function mindmapUpdated(state: AppState, message: IncomingMessage, deps: HandleDeps): Handled {
  if (message.tree === undefined || message.tree === null) return { state, replies: [] };
  const key = nonEmptyString(message.mapId) ?? ROOT_MAP_KEY;
  let next = state;
  let ok = true;
  try {
    const map = treeToMindMap(key, message.tree, message.title);
    next = { ...state, mindMaps: { ...mindMapsOf(state), [key]: map } };
  } catch (error) {
    ok = false;
    (deps.warn ?? console.warn)('[mindmap] failed to ingest map update:', error);
  }
  // Answered either way so the board's badge settles, but it says whether the map was kept.
  const mapId = typeof message.mapId === 'string' ? message.mapId : key;
  return { state: next, replies: [{ type: MSG_MAP_SAVED, mapId, ok, ts: deps.now() }] };
}

function createGlobeForNode(state: AppState, message: IncomingMessage, deps: HandleDeps): Handled {
  const title = typeof message.title === 'string' ? message.title : undefined;
  const created = createGlobe(state, title, deps.random);
  let next = focusGlobe(created.state, created.id);
  const mapId = nonEmptyString(message.mapId);
  const nodeId = nonEmptyString(message.nodeId);
  if (mapId === null || nodeId === null) return { state: next, replies: [] };
  const maps = mindMapsOf(next);
  const map = maps[mapId];
  const node = map?.nodes?.[nodeId];
  if (map && node) {
    next = { ...next, mindMaps: { ...maps, [mapId]: { ...map, nodes: { ...map.nodes, [nodeId]: { ...node, globeId: created.id } } } } };
  }
  // The board keeps the link on its own tree too and sends it back with its next save,
  // so the answer goes out even when this window has not seen that map or node yet.
  return { state: next, replies: [{ type: MSG_GLOBE_CREATED, mapId, nodeId, globeId: created.id, ts: deps.now() }] };
}

/** One board message; types this window does not handle change nothing. */
export function handleMindMapMessage(state: AppState, message: IncomingMessage, deps: HandleDeps): Handled {
  switch (message.type) {
    case MSG_MINDMAP_UPDATED:
      return mindmapUpdated(state, message, deps);
    case MSG_FOCUS_GLOBE: {
      const globeId = nonEmptyString(message.globeId);
      if (globeId === null || !findById(state.globes, globeId)) return { state, replies: [] };
      return { state: focusGlobe(state, globeId), replies: [] };
    }
    case MSG_CREATE_GLOBE_FOR_NODE:
      return createGlobeForNode(state, message, deps);
    default:
      return { state, replies: [] };
  }
}


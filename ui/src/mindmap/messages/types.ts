// Messages between the mind map board and the main window. Both travel as
// JSON records with `type` and `ts`; incoming ones are read field by field
// because another window wrote them.

/** The board's working tree as it arrives with "mindmap-updated". */
export interface BoardTreeNode {
  id: string;
  label?: string;
  parent?: string | null;
  slotId?: string | null;
  level?: number;
  children?: Record<string, string>;
  globeId?: string;
  childMapId?: string;
  mediaRef?: string;
  coreMode?: string;
  coreImage?: string;
  // Box size and outline the board keeps for itself; never stored.
  coreW?: number;
  coreH?: number;
  coreNoBorder?: boolean;
}

export interface BoardTree {
  rootId: string;
  nodes: Record<string, BoardTreeNode>;
}

export const MSG_MINDMAP_UPDATED = 'mindmap-updated';
export const MSG_FOCUS_GLOBE = 'focus-globe';
export const MSG_CREATE_GLOBE_FOR_NODE = 'create-globe-for-node';
export const MSG_MAP_SAVED = 'map-saved';
export const MSG_GLOBE_CREATED = 'globe-created';

/** Types the main window acts on; everything else on the shared channel is someone else's. */
export const HANDLED_TYPES: ReadonlySet<string> = new Set([MSG_MINDMAP_UPDATED, MSG_FOCUS_GLOBE, MSG_CREATE_GLOBE_FOR_NODE]);

export interface MapSavedReply {
  type: typeof MSG_MAP_SAVED;
  mapId: string;
  /** False when the tree could not be stored; the board keeps resending. */
  ok: boolean;
  ts: number;
  universeId?: string;
}

export interface GlobeCreatedReply {
  type: typeof MSG_GLOBE_CREATED;
  mapId: string;
  nodeId: string;
  globeId: string;
  ts: number;
  universeId?: string;
}

export type MainReply = MapSavedReply | GlobeCreatedReply;

/** An incoming message: a record with a string `type`; every other field unchecked. */
export type IncomingMessage = { type: string } & Record<string, unknown>;

export function isIncomingMessage(value: unknown): value is IncomingMessage {
  return typeof value === 'object' && value !== null && !Array.isArray(value) && typeof (value as { type?: unknown }).type === 'string';
}

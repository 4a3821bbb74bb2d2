// Turning the board's tree into the stored mind map record.

import type { MindMap, MindMapNode } from '../../space/state/types';

const STRING_FIELDS = ['globeId', 'childMapId', 'mediaRef'] as const;
const CORE_MODES: ReadonlySet<string> = new Set(['text', 'image', '3d']);
// Only pictures the board itself makes; anything else could point outside.
const CORE_IMAGE = /^data:image\/(jpeg|png);base64,[A-Za-z0-9+/=]*$/;
/** A stored picture is capped so one node cannot fill the key-value store. */
export const MAX_CORE_IMAGE_CHARS = 2_000_000;

const own = (o: Record<string, unknown>, key: string): unknown => (Object.hasOwn(o, key) ? o[key] : undefined);

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The stored title: trimmed, and none when empty or the board's default name. */
export function mindMapTitle(title: unknown): string | undefined {
  if (typeof title !== 'string') return undefined;
  const trimmed = title.trim();
  return trimmed === '' || trimmed.toLowerCase() === 'mind map' ? undefined : trimmed;
}

function convertNode(entry: unknown): MindMapNode {
  const id = isRecord(entry) ? own(entry, 'id') : undefined;
  if (!isRecord(entry) || typeof id !== 'string' || id === '') throw new Error('tree node without an id');
  const parent = own(entry, 'parent');
  const level = own(entry, 'level');
  const label = own(entry, 'label');
  const slotId = own(entry, 'slotId');
  const node: MindMapNode = {
    id,
    parentId: typeof parent === 'string' ? parent : null,
    level: typeof level === 'number' && Number.isFinite(level) ? level : 0,
    label: typeof label === 'string' ? label : '',
    slot: typeof slotId === 'string' ? slotId : null,
  };
  for (const field of STRING_FIELDS) {
    const value = own(entry, field);
    if (typeof value === 'string' && value !== '') node[field] = value;
  }
  const coreMode = own(entry, 'coreMode');
  if (typeof coreMode === 'string' && CORE_MODES.has(coreMode)) node.coreMode = coreMode as MindMapNode['coreMode'];
  const coreImage = own(entry, 'coreImage');
  if (typeof coreImage === 'string' && coreImage.length <= MAX_CORE_IMAGE_CHARS && CORE_IMAGE.test(coreImage)) {
    node.coreImage = coreImage;
  }
  return node;
}

/**
 * The record for map `key` from a board tree. Throws when the tree is not
 * one: not a record, nodes missing, a node without an id, no root id.
 */
export function treeToMindMap(key: string, tree: unknown, title: unknown): MindMap {
  const rootId = isRecord(tree) ? own(tree, 'rootId') : undefined;
  if (!isRecord(tree) || typeof rootId !== 'string' || rootId === '') throw new Error('tree without a root');
  const rawNodes = own(tree, 'nodes');
  const entries = Array.isArray(rawNodes) ? rawNodes : isRecord(rawNodes) ? Object.values(rawNodes) : null;
  if (entries === null) throw new Error('tree without nodes');
  // A null prototype: node ids such as "__proto__" stay plain keys.
  const nodes: Record<string, MindMapNode> = Object.create(null) as Record<string, MindMapNode>;
  for (const entry of entries) {
    const node = convertNode(entry);
    nodes[node.id] = node;
  }
  if (!Object.hasOwn(nodes, rootId)) throw new Error('tree whose root is not among its nodes');
  const map: MindMap = { id: key, rootId, nodes: { ...nodes } };
  const kept = mindMapTitle(title);
  if (kept !== undefined) map.title = kept;
  return map;
}

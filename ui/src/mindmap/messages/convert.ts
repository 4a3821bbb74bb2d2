// Turning the board's tree into the stored mind map record.

import type { MindMap, MindMapNode } from '../../space/state/types';

const OPTIONAL_FIELDS = ['globeId', 'childMapId', 'mediaRef', 'coreMode', 'coreImage'] as const;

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
  if (!isRecord(entry) || typeof entry.id !== 'string') throw new Error('tree node without an id');
  const node: MindMapNode = {
    id: entry.id,
    parentId: typeof entry.parent === 'string' ? entry.parent : null,
    level: typeof entry.level === 'number' && Number.isFinite(entry.level) ? entry.level : 0,
    label: typeof entry.label === 'string' ? entry.label : '',
    slot: typeof entry.slotId === 'string' ? entry.slotId : null,
  };
  for (const field of OPTIONAL_FIELDS) {
    const value = entry[field];
    if (value !== undefined && value !== null) Object.assign(node, { [field]: value });
  }
  return node;
}

/**
 * The record for map `key` from a board tree. Throws when the tree is not
 * one: not a record, nodes missing, a node without an id, no root id.
 */
export function treeToMindMap(key: string, tree: unknown, title: unknown): MindMap {
  if (!isRecord(tree) || typeof tree.rootId !== 'string') throw new Error('tree without a root');
  const entries = Array.isArray(tree.nodes) ? tree.nodes : isRecord(tree.nodes) ? Object.values(tree.nodes) : null;
  if (entries === null) throw new Error('tree without nodes');
  const nodes: Record<string, MindMapNode> = {};
  for (const entry of entries) {
    const node = convertNode(entry);
    nodes[node.id] = node;
  }
  const map: MindMap = { id: key, rootId: tree.rootId, nodes };
  const kept = mindMapTitle(title);
  if (kept !== undefined) map.title = kept;
  return map;
}

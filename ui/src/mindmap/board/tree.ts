// The board's working tree and the rules that change it. Loading repairs what
// it reads and never drops a node; every walk remembers where it has been, so
// a cyclic file cannot hang the board.

import { genSlots, parseSlot } from './slots';

export interface BoardNode {
  id: string;
  label: string;
  parent: string | null;
  slotId: string | null;
  level: number;
  children: Record<string, string>;
  globeId?: string;
  childMapId?: string;
  mediaRef?: string;
  coreMode?: 'text' | 'image' | '3d';
  coreImage?: string;
  coreW?: number;
  coreH?: number;
  coreNoBorder?: boolean;
}

export interface BoardTree {
  rootId: string;
  nodes: Record<string, BoardNode>;
}

export const CORE_ID = 'core';
export const CORE_LABEL = 'Core Topic';
export const MAX_LEVEL = 3;
/** Labels longer than this are cut when read; nobody types a topic this long. */
export const MAX_LABEL = 2000;

export function blankTree(): BoardTree {
  return { rootId: CORE_ID, nodes: { [CORE_ID]: { id: CORE_ID, label: CORE_LABEL, parent: null, slotId: null, level: 0, children: {} } } };
}

export function newNodeId(random: () => number = Math.random): string {
  let s = '';
  for (let i = 0; i < 8; i++) s += Math.floor(random() * 36).toString(36);
  return `n_${s}`;
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const own = (o: Record<string, unknown>, k: string): unknown => (Object.hasOwn(o, k) ? o[k] : undefined);
const str = (v: unknown): string | undefined => (typeof v === 'string' && v !== '' ? v : undefined);
const CORE_MODES = new Set(['text', 'image', '3d']);
const CORE_IMAGE = /^data:image\/(jpeg|png);base64,[A-Za-z0-9+/=]*$/;

export interface LoadResult {
  tree: BoardTree;
  /** Something was moved or re-linked: the next save stores the repair. */
  repaired: boolean;
}

/** Reads one stored node; its relations are settled afterwards. */
function readNode(id: string, o: Record<string, unknown>, parentField: 'parent' | 'parentId', slotField: 'slotId' | 'slot'): BoardNode {
  const label = own(o, 'label');
  const node: BoardNode = {
    id,
    label: typeof label === 'string' ? label.slice(0, MAX_LABEL) : '',
    parent: str(own(o, parentField)) ?? null,
    slotId: str(own(o, slotField)) ?? null,
    level: 0,
    children: {},
  };
  for (const f of ['globeId', 'childMapId', 'mediaRef'] as const) {
    const v = str(own(o, f));
    if (v !== undefined) node[f] = v;
  }
  const mode = own(o, 'coreMode');
  if (typeof mode === 'string' && CORE_MODES.has(mode)) node.coreMode = mode as BoardNode['coreMode'];
  const image = own(o, 'coreImage');
  if (typeof image === 'string' && CORE_IMAGE.test(image)) node.coreImage = image;
  for (const f of ['coreW', 'coreH'] as const) {
    const v = own(o, f);
    if (typeof v === 'number' && Number.isFinite(v) && v > 0 && v < 10000) node[f] = v;
  }
  if (own(o, 'coreNoBorder') === true) node.coreNoBorder = true;
  return node;
}

/** The first slot of `node` that holds no child, in slot order; null when all 90 are taken. */
export function firstFreeSlot(node: BoardNode): string | null {
  for (const slot of genSlots()) if (!Object.hasOwn(node.children, slot.id)) return slot.id;
  return null;
}

/** The node where following parents from `id` first comes back on itself; null when the walk ends. */
function loopEntry(nodes: Record<string, BoardNode>, id: string, rootId: string): string | null {
  const seen = new Set<string>();
  let at: string | null = id;
  while (at !== null && at !== rootId) {
    if (seen.has(at)) return at;
    seen.add(at);
    at = Object.hasOwn(nodes, at) ? nodes[at].parent : null;
  }
  return null;
}

/**
 * A board tree from a stored map (the app state's record, or a board tree
 * from the standalone collection or a file). Unknown or taken slots get the
 * parent's first free slot; a node with no free slot stays, unseen, in the
 * tree; nodes caught in a parent loop are hung from the core.
 */
export function loadTree(raw: unknown): LoadResult {
  if (!isRecord(raw)) return { tree: blankTree(), repaired: false };
  const rawNodes = own(raw, 'nodes');
  const entries: [string, unknown][] = Array.isArray(rawNodes)
    ? rawNodes.map((n, i) => [isRecord(n) ? String(own(n, 'id') ?? i) : String(i), n])
    : isRecord(rawNodes)
      ? Object.entries(rawNodes)
      : [];
  const nodes: Record<string, BoardNode> = Object.create(null) as Record<string, BoardNode>;
  for (const [key, value] of entries) {
    if (!isRecord(value)) continue;
    const id = str(own(value, 'id')) ?? key;
    if (id === '' || Object.hasOwn(nodes, id)) continue;
    // Records name the parent `parentId` and the slot `slot`; board trees `parent` and `slotId`.
    const isRecordShape = Object.hasOwn(value, 'parentId') || Object.hasOwn(value, 'slot');
    nodes[id] = isRecordShape ? readNode(id, value, 'parentId', 'slot') : readNode(id, value, 'parent', 'slotId');
  }
  let repaired = false;
  let rootId = str(own(raw, 'rootId')) ?? CORE_ID;
  if (!Object.hasOwn(nodes, rootId)) {
    if (Object.keys(nodes).length === 0) return { tree: blankTree(), repaired: false };
    nodes[rootId] = { id: rootId, label: CORE_LABEL, parent: null, slotId: null, level: 0, children: {} };
    repaired = true;
  }
  const root = nodes[rootId];
  if (root.parent !== null || root.slotId !== null) {
    nodes[rootId] = { ...root, parent: null, slotId: null };
    repaired = true;
  }
  // A loop of parents would leave its nodes out of reach forever: the core takes
  // in the node where each loop closes, and the rest of the loop hangs below it.
  for (const id of Object.keys(nodes)) {
    const entry = loopEntry(nodes, id, rootId);
    if (entry === null) continue;
    nodes[entry] = { ...nodes[entry], parent: rootId, slotId: null };
    repaired = true;
  }
  const homeless: string[] = [];
  for (const id of Object.keys(nodes)) {
    const n = nodes[id];
    if (id === rootId || n.parent === null || !Object.hasOwn(nodes, n.parent)) continue;
    const parent = nodes[n.parent];
    if (n.slotId !== null && parseSlot(n.slotId) && !Object.hasOwn(parent.children, n.slotId)) {
      parent.children[n.slotId] = id;
    } else {
      homeless.push(id);
    }
  }
  for (const id of homeless) {
    const n = nodes[id];
    const parent = nodes[n.parent as string];
    const slot = firstFreeSlot(parent);
    n.slotId = slot;
    if (slot !== null) parent.children[slot] = id;
    repaired = true;
  }
  // Levels follow depth, whatever the file said.
  const seen = new Set<string>([rootId]);
  const queue: [string, number][] = [[rootId, 0]];
  while (queue.length) {
    const [id, depth] = queue.shift() as [string, number];
    if (nodes[id].level !== depth) {
      nodes[id].level = depth;
    }
    for (const child of Object.values(nodes[id].children)) {
      if (seen.has(child)) continue;
      seen.add(child);
      queue.push([child, depth + 1]);
    }
  }
  return { tree: { rootId, nodes: { ...nodes } }, repaired };
}

export function getNode(tree: BoardTree, id: string | null | undefined): BoardNode | undefined {
  return id != null && Object.hasOwn(tree.nodes, id) ? tree.nodes[id] : undefined;
}

/** Ids of every node below `id` (not itself), each once. */
export function descendantsOf(tree: BoardTree, id: string): string[] {
  const out: string[] = [];
  const seen = new Set<string>([id]);
  const stack = [id];
  while (stack.length) {
    const node = getNode(tree, stack.pop());
    if (!node) continue;
    for (const child of Object.values(node.children)) {
      if (seen.has(child)) continue;
      seen.add(child);
      out.push(child);
      stack.push(child);
    }
  }
  return out;
}

/** The chain from the root to `id`, root first. */
export function pathTo(tree: BoardTree, id: string): string[] {
  const path: string[] = [];
  const seen = new Set<string>();
  let at: string | null = id;
  while (at !== null && !seen.has(at)) {
    const node = getNode(tree, at);
    if (!node) break;
    seen.add(at);
    path.unshift(at);
    at = node.parent;
  }
  return path;
}

export function addChild(tree: BoardTree, parentId: string, slotId: string, label: string, id: string): BoardTree {
  const parent = getNode(tree, parentId);
  if (!parent || parent.level >= MAX_LEVEL || !parseSlot(slotId) || Object.hasOwn(parent.children, slotId)) return tree;
  const child: BoardNode = { id, label, parent: parentId, slotId, level: parent.level + 1, children: {} };
  return {
    ...tree,
    nodes: { ...tree.nodes, [parentId]: { ...parent, children: { ...parent.children, [slotId]: id } }, [id]: child },
  };
}

export function patchNode(tree: BoardTree, id: string, patch: Partial<Omit<BoardNode, 'id' | 'children' | 'parent'>>): BoardTree {
  const node = getNode(tree, id);
  if (!node) return tree;
  return { ...tree, nodes: { ...tree.nodes, [id]: { ...node, ...patch } } };
}

/** Removes a node and its whole subtree (never the root). */
export function removeSubtree(tree: BoardTree, id: string): BoardTree {
  const node = getNode(tree, id);
  if (!node || id === tree.rootId) return tree;
  const gone = new Set([id, ...descendantsOf(tree, id)]);
  const nodes: Record<string, BoardNode> = {};
  for (const [key, value] of Object.entries(tree.nodes)) if (!gone.has(key)) nodes[key] = value;
  const parent = getNode(tree, node.parent);
  if (parent && Object.hasOwn(nodes, parent.id)) {
    const children: Record<string, string> = {};
    for (const [slot, child] of Object.entries(parent.children)) if (child !== id) children[slot] = child;
    nodes[parent.id] = { ...parent, children };
  }
  return { ...tree, nodes };
}

/** The view after `removedId` went: its parent (or the root) when the view lay inside it. */
export function viewAfterRemoval(before: BoardTree, currentId: string, removedId: string): string {
  if (currentId !== removedId && !descendantsOf(before, removedId).includes(currentId)) return currentId;
  const parent = getNode(before, removedId)?.parent;
  return parent != null && Object.hasOwn(before.nodes, parent) ? parent : before.rootId;
}

function subNodes(n: number): string {
  return `${n} sub-node${n === 1 ? '' : 's'}`;
}

/** "×" on a topic. */
export function deleteQuestion(label: string, descendants: number): string {
  return descendants === 0 ? `Delete "${label}"?` : `Delete "${label}" and its ${subNodes(descendants)}?`;
}

/** A label cleared and confirmed with Enter. */
export function removeQuestion(label: string, descendants: number): string {
  return `Remove "${label}" and its ${subNodes(descendants)}?`;
}

/** The name the board gives its map: the core's label unless it is the default. */
export function mapName(tree: BoardTree, fallback: string): string {
  const label = getNode(tree, tree.rootId)?.label.trim() ?? '';
  return label !== '' && label !== CORE_LABEL ? label : fallback || 'Mind Map';
}

import { describe, expect, it } from 'vitest';
import { treeToMindMap } from '../messages/convert';
import { genSlots, parseSlot, slotPosition } from './slots';
import {
  addChild,
  blankTree,
  deleteQuestion,
  descendantsOf,
  loadTree,
  pathTo,
  removeQuestion,
  removeSubtree,
  viewAfterRemoval,
  type BoardTree,
} from './tree';

describe('slots', () => {
  it('has 90 distinct slots, axis first, every one on its shell', () => {
    const slots = genSlots();
    expect(slots).toHaveLength(90);
    expect(new Set(slots.map((s) => s.id)).size).toBe(90);
    expect(slots.slice(0, 3).map((s) => s.id)).toEqual(['R1_+X', 'R1_-X', 'R1_+Y']);
    expect(slots[10].id).toBe('R1_XY2');
    for (const s of slots) expect(Math.hypot(...s.pos)).toBeCloseTo([2, 3.5, 5][s.shell - 1], 9);
  });

  it.each([
    ['R2_+X', [3.5, 0, 0]],
    ['R1_XY2', [2 * Math.cos(Math.PI / 6), 1, 0]],
    ['R3_-Z', [0, 0, -5]],
    ['R4_+X', null],
    ['R1_XY3', null],
    ['R1___proto__', null],
    ['a:x', null],
  ])('%s lies at %j', (id, pos) => {
    const got = slotPosition(id);
    if (pos === null) expect(got).toBeNull();
    else got!.forEach((v, i) => expect(v).toBeCloseTo(pos[i], 9));
  });

  it('calls DA and DB clock slots diagonals', () => {
    expect(parseSlot('R1_DA4')?.kind).toBe('diag');
    expect(parseSlot('R1_YZ4')?.kind).toBe('clock');
  });
});

/** A stored record (app state shape) with the given children of the core. */
function record(children: { id: string; slot?: string | null; parent?: string }[]) {
  const nodes: Record<string, unknown> = { core: { id: 'core', parentId: null, level: 0, label: 'Plan', slot: null } };
  for (const c of children) nodes[c.id] = { id: c.id, parentId: c.parent ?? 'core', level: 1, label: c.id.toUpperCase(), slot: c.slot ?? null };
  return { id: 'map:a', rootId: 'core', nodes };
}

describe('loading a stored map', () => {
  it.each([
    ['lost slot', [{ id: 'a', slot: null }], { a: 'R1_+X' }],
    ['unknown slot', [{ id: 'a', slot: 'R9_up' }], { a: 'R1_+X' }],
    ['duplicate slot', [{ id: 'a', slot: 'R1_+X' }, { id: 'b', slot: 'R1_+X' }], { a: 'R1_+X', b: 'R1_-X' }],
    ['first free after a kept one', [{ id: 'a', slot: null }, { id: 'b', slot: 'R1_+X' }], { a: 'R1_-X', b: 'R1_+X' }],
  ])('%s: every child shows again on a slot of its own', (_name, children, expected) => {
    const { tree, repaired } = loadTree(record(children));
    expect(repaired).toBe(true);
    const slots = Object.fromEntries(Object.keys(expected).map((id) => [id, tree.nodes[id].slotId]));
    expect(slots).toEqual(expected);
    expect(Object.keys(tree.nodes.core.children).sort()).toEqual(Object.values(expected).sort());
  });

  it('keeps the repair: the stored record carries the new slots', () => {
    const { tree } = loadTree(record([{ id: 'a', slot: 'bogus' }, { id: 'b', slot: 'R1_+X' }]));
    const stored = treeToMindMap('map:a', tree, '');
    expect(stored.nodes.a.slot).toBe('R1_-X');
    const again = loadTree(stored);
    expect(again.repaired).toBe(false);
    expect(again.tree.nodes.a.slotId).toBe('R1_-X');
  });

  it('keeps a child without a free slot, unseen, instead of dropping it', () => {
    const children = genSlots().map((s, i) => ({ id: `c${i}`, slot: s.id }));
    const { tree } = loadTree(record([...children, { id: 'extra', slot: null }]));
    expect(Object.keys(tree.nodes)).toHaveLength(92);
    expect(tree.nodes.extra).toMatchObject({ parent: 'core', slotId: null });
    expect(Object.values(tree.nodes.core.children)).not.toContain('extra');
    expect(treeToMindMap('k', tree, '').nodes.extra).toBeDefined();
  });

  it('loads a cyclic file without hanging and without losing a node', () => {
    const cyclic = {
      rootId: 'core',
      nodes: {
        core: { id: 'core', parent: null, label: 'C' },
        a: { id: 'a', parent: 'b', slotId: 'R1_+X', label: 'A' },
        b: { id: 'b', parent: 'a', slotId: 'R1_+X', label: 'B' },
        s: { id: 's', parent: 's', slotId: 'R1_+Y', label: 'S' },
        d: { id: 'd', parent: 'a', slotId: 'R1_-Y', label: 'D' },
      },
    };
    const { tree } = loadTree(cyclic);
    expect(Object.keys(tree.nodes).sort()).toEqual(['a', 'b', 'core', 'd', 's']);
    const reachable = descendantsOf(tree, 'core').sort();
    expect(reachable).toEqual(['a', 'b', 'd', 's']);
    for (const id of reachable) expect(pathTo(tree, id)[0]).toBe('core');
    expect(tree.nodes.d.level).toBe(pathTo(tree, 'd').length - 1);
  });

  it.each([null, 5, 'x', [], { nodes: {} }, { rootId: 'core', nodes: 'x' }])('reads %j as a blank tree', (raw) => {
    expect(loadTree(raw).tree).toEqual(blankTree());
  });

  it('does not take inherited or prototype-named fields', () => {
    const proto = Object.create({ label: 'inherited', parentId: 'core' }) as Record<string, unknown>;
    proto.id = 'a';
    proto.slot = 'R1_+X';
    const { tree } = loadTree({ rootId: 'core', nodes: { core: { id: 'core', label: 'C' }, a: proto } });
    expect(tree.nodes.a.label).toBe('');
    expect(tree.nodes.a.parent).toBeNull();
    expect(Object.getPrototypeOf(tree.nodes)).toBe(Object.prototype);
  });
});

function chain(): BoardTree {
  let t = blankTree();
  t = addChild(t, 'core', 'R1_+X', 'A', 'a');
  t = addChild(t, 'a', 'R1_+Y', 'B', 'b');
  t = addChild(t, 'b', 'R1_+Z', 'C', 'c');
  return t;
}

describe('editing the tree', () => {
  it('stops adding below level 3 and on taken or unknown slots', () => {
    const t = chain();
    expect(t.nodes.c.level).toBe(3);
    expect(addChild(t, 'c', 'R1_+X', 'D', 'd')).toBe(t);
    expect(addChild(t, 'core', 'R1_+X', 'E', 'e')).toBe(t);
    expect(addChild(t, 'core', 'R7_+X', 'E', 'e')).toBe(t);
  });

  it('removes the subtree, detaches it, and moves a view inside it to the parent', () => {
    const before = chain();
    const after = removeSubtree(before, 'b');
    expect(Object.keys(after.nodes).sort()).toEqual(['a', 'core']);
    expect(after.nodes.a.children).toEqual({});
    expect(viewAfterRemoval(before, 'c', 'b')).toBe('a');
    expect(viewAfterRemoval(before, 'b', 'b')).toBe('a');
    expect(viewAfterRemoval(before, 'core', 'b')).toBe('core');
    expect(removeSubtree(before, 'core')).toBe(before);
  });

  it.each([
    [0, 'Delete "A"?', null],
    [1, 'Delete "A" and its 1 sub-node?', 'Remove "A" and its 1 sub-node?'],
    [2, 'Delete "A" and its 2 sub-nodes?', 'Remove "A" and its 2 sub-nodes?'],
  ])('questions with %i sub-nodes', (n, del, rem) => {
    expect(deleteQuestion('A', n)).toBe(del);
    if (rem) expect(removeQuestion('A', n)).toBe(rem);
  });
});

import * as THREE from 'three';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { addChild, blankTree, type BoardTree } from '../tree';
import { buildView } from './buildView';

// No 2D drawing here: pictures stay blank, which these tests do not look at.
beforeAll(() => {
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});

function chain(): BoardTree {
  let t = blankTree();
  t = addChild(t, 'core', 'R1_+X', 'A', 'a');
  t = addChild(t, 'a', 'R2_+Y', 'B', 'b');
  t = addChild(t, 'b', 'R3_XY2', 'C', 'c');
  return t;
}

const kinds = (tree: BoardTree, id: string, flat = false, atlas = false) => {
  const view = buildView(tree, id, { palette: 'space', scaffoldHidden: false, flat, atlas });
  const count = (k: string) => view.pickables.filter((p) => p.kind === k).length;
  return { empty: count('empty'), filled: count('filled'), orb: count('orb'), labels: view.labels.length };
};

describe('view of one node', () => {
  it.each([
    ['a new map', blankTree(), 'core', false, { empty: 90, filled: 0, orb: 0, labels: 0 }],
    ['the core of a chain', chain(), 'core', false, { empty: 89, filled: 1, orb: 2, labels: 3 }],
    ['a level-3 node: nothing to add', chain(), 'c', false, { empty: 0, filled: 0, orb: 0, labels: 0 }],
    ['2D: no markers', chain(), 'core', true, { empty: 0, filled: 1, orb: 2, labels: 3 }],
  ])('%s', (_name, tree, id, flat, expected) => {
    expect(kinds(tree, id, flat)).toEqual(expected);
  });

  it('Atlas picks plates instead of spheres and shows no pills', () => {
    const view = buildView(chain(), 'core', { palette: 'space', scaffoldHidden: false, atlas: true });
    const filled = view.pickables.filter((p) => p.kind === 'filled');
    expect(filled.map((p) => p.nodeId)).toEqual(['a']);
    expect(filled[0].object).toBeInstanceOf(THREE.Mesh);
    expect((filled[0].object as THREE.Mesh).geometry).toBeInstanceOf(THREE.PlaneGeometry);
    expect(view.labels).toEqual([]);
  });

  it('places previews at the parent plus the slot scaled by depth', () => {
    const view = buildView(chain(), 'core', { palette: 'paper', scaffoldHidden: true });
    const b = view.pickables.find((p) => p.nodeId === 'b');
    expect(b?.position.toArray().map((v) => +v.toFixed(6))).toEqual([2, 3.5 * 0.32, 0]);
  });

  it('releases every geometry and material it made', () => {
    const view = buildView(chain(), 'core', { palette: 'space', scaffoldHidden: false, coreMode: '3d' });
    const made = new Set<THREE.BufferGeometry | THREE.Material>();
    view.group.traverse((o) => {
      const m = o as THREE.Mesh;
      // Every sprite shares one geometry of the library's own.
      if (m.geometry && !(o instanceof THREE.Sprite)) made.add(m.geometry);
      for (const mat of ([] as THREE.Material[]).concat((m.material as THREE.Material | THREE.Material[] | undefined) ?? [])) made.add(mat);
    });
    const released = new Set<unknown>();
    for (const item of made) item.addEventListener('dispose', () => released.add(item));
    view.dispose();
    expect(released.size).toBe(made.size);
  });
});

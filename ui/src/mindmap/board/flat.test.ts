import { describe, expect, it } from 'vitest';
import { computeFlatLayout, flatCameraDistance } from './flat';
import { addChild, blankTree, loadTree } from './tree';

describe('flat layout', () => {
  it('shares the turn by leaves, starting at −90°, with rings by depth', () => {
    let t = blankTree();
    t = addChild(t, 'core', 'R1_+X', 'A', 'a');
    t = addChild(t, 'core', 'R1_-X', 'B', 'b');
    t = addChild(t, 'a', 'R1_+X', 'A1', 'a1');
    t = addChild(t, 'a', 'R1_-X', 'A2', 'a2');
    t = addChild(t, 'a', 'R1_+Y', 'A3', 'a3');
    const places = Object.fromEntries(computeFlatLayout(t, 'core').map((p) => [p.id, p]));
    // a has 3 leaves of 4: its wedge is 270° from −90°, centred at 45°.
    expect(Math.atan2(places.a.y, places.a.x)).toBeCloseTo(Math.PI / 4, 9);
    expect(Math.hypot(places.a.x, places.a.y)).toBeCloseTo(2.4, 9);
    // b gets the last 90°, centred at 225° (−135°).
    expect(Math.atan2(places.b.y, places.b.x)).toBeCloseTo((-3 * Math.PI) / 4, 9);
    // a's children share 80 % of its wedge, the first starting 10 % in.
    const first = -Math.PI / 2 + 0.1 * 1.5 * Math.PI;
    expect(Math.atan2(places.a1.y, places.a1.x)).toBeCloseTo(first + (0.8 * 1.5 * Math.PI) / 6, 9);
    expect(Math.hypot(places.a1.x, places.a1.y)).toBeCloseTo(4.0, 9);
  });

  it('lays out a looped tree once per node', () => {
    const { tree } = loadTree({ rootId: 'core', nodes: { core: { id: 'core' }, a: { id: 'a', parent: 'b', slotId: 'R1_+X' }, b: { id: 'b', parent: 'a', slotId: 'R1_+X' } } });
    expect(computeFlatLayout(tree, 'core').map((p) => p.id).sort()).toEqual(['a', 'b', 'core']);
  });

  it.each([
    [1, Math.max(6, (1.12 * 2.4) / Math.tan(Math.PI / 8))],
    [0.5, (1.12 * 2.4) / Math.tan(Math.PI / 8) / 0.5],
  ])('camera distance at aspect %d', (aspect, d) => {
    expect(flatCameraDistance([{ id: 'c', parent: null, depth: 0, x: 0, y: 0 }], aspect)).toBeCloseTo(d, 9);
  });
});

// The 2D view: the current node's subtree laid flat as a radial map.

import { genSlots } from './slots';
import { getNode, type BoardTree } from './tree';

export const FLAT_RING = [0, 2.4, 4.0, 4.7, 5.4] as const;

export interface FlatPlace {
  id: string;
  parent: string | null;
  depth: number;
  x: number;
  y: number;
}

const SLOT_ORDER = new Map(genSlots().map((s, i) => [s.id, i]));

function childrenInOrder(tree: BoardTree, id: string): string[] {
  const node = getNode(tree, id);
  if (!node) return [];
  return Object.entries(node.children)
    .sort(([a], [b]) => (SLOT_ORDER.get(a) ?? 999) - (SLOT_ORDER.get(b) ?? 999))
    .map(([, child]) => child)
    .filter((child) => getNode(tree, child) !== undefined);
}

/** Positions in the plane z = 0, the centre first; each node once even in a looped tree. */
export function computeFlatLayout(tree: BoardTree, centerId: string): FlatPlace[] {
  const seen = new Set<string>([centerId]);
  const kids = new Map<string, string[]>();
  const order: string[] = [centerId];
  for (let i = 0; i < order.length; i++) {
    const list = childrenInOrder(tree, order[i]).filter((c) => !seen.has(c));
    for (const c of list) seen.add(c);
    kids.set(order[i], list);
    order.push(...list);
  }
  const leaves = new Map<string, number>();
  for (let i = order.length - 1; i >= 0; i--) {
    const list = kids.get(order[i]) ?? [];
    leaves.set(order[i], list.length === 0 ? 1 : list.reduce((sum, c) => sum + (leaves.get(c) ?? 1), 0));
  }
  const out: FlatPlace[] = [{ id: centerId, parent: null, depth: 0, x: 0, y: 0 }];
  const lay = (id: string, start: number, span: number, depth: number): void => {
    const list = kids.get(id) ?? [];
    const total = list.reduce((sum, c) => sum + (leaves.get(c) ?? 1), 0);
    let at = start;
    for (const child of list) {
      const share = (span * (leaves.get(child) ?? 1)) / Math.max(1, total);
      const angle = at + share / 2;
      const r = FLAT_RING[Math.min(depth + 1, 4)];
      out.push({ id: child, parent: id, depth: depth + 1, x: r * Math.cos(angle), y: r * Math.sin(angle) });
      lay(child, at + share * 0.1, share * 0.8, depth + 1);
      at += share;
    }
  };
  lay(centerId, -Math.PI / 2, Math.PI * 2, 0);
  return out;
}

/** The camera distance that shows the whole flat map. */
export function flatCameraDistance(places: FlatPlace[], aspect: number): number {
  const largest = Math.max(1, ...places.map((p) => Math.hypot(p.x, p.y)));
  let d = (largest + 1.4) / Math.tan((22.5 * Math.PI) / 180);
  if (aspect < 1) d /= aspect;
  return Math.max(6, 1.12 * d);
}

// What the mind map index lists: standalone maps and the globes with their
// maps, sorted and counted. Pure, so the grid only draws it.

import { GLOBE_MAP_PREFIX, globeMapKey } from '../../space/state/ops/mindMaps';
import type { AppState, Globe, MindMap } from '../../space/state/types';

export interface MapRow {
  key: string;
  topic: string;
  nodeCount: number;
}

export interface SphereRow {
  globeId: string;
  key: string;
  title: string;
  /** null when the globe has no map worth the name (only its core, or none). */
  map: { topic: string; nodeCount: number } | null;
}

export interface MindMapIndex {
  maps: MapRow[];
  spheres: SphereRow[];
  countLine: string;
}

const isMap = (value: unknown): value is MindMap =>
  typeof value === 'object' && value !== null && typeof (value as MindMap).nodes === 'object' && (value as MindMap).nodes !== null;

function coreLabel(map: MindMap): string {
  const core = Object.hasOwn(map.nodes, map.rootId) ? map.nodes[map.rootId] : undefined;
  return typeof core?.label === 'string' ? core.label.trim() : '';
}

const nodeCount = (map: MindMap): number => Object.keys(map.nodes).length;

export function plural(n: number, noun: string): string {
  return `${n} ${noun}${n === 1 ? '' : 's'}`;
}

const byText = (a: string, b: string): number => a.localeCompare(b, undefined, { sensitivity: 'base' });

export function buildMindMapIndex(state: AppState): MindMapIndex {
  const all = state.mindMaps ?? {};
  const maps: MapRow[] = [];
  for (const key of Object.keys(all)) {
    const map = all[key];
    if (key.startsWith(GLOBE_MAP_PREFIX) || !isMap(map)) continue;
    maps.push({ key, topic: coreLabel(map) || 'Untitled map', nodeCount: nodeCount(map) });
  }
  maps.sort((a, b) => byText(a.topic, b.topic));

  const spheres: SphereRow[] = state.globes.map((globe: Globe) => {
    const key = globeMapKey(globe.id);
    const map = Object.hasOwn(all, key) ? all[key] : undefined;
    const title = globe.title.trim() || 'Untitled';
    const has = isMap(map) && nodeCount(map) > 1;
    return { globeId: globe.id, key, title, map: has ? { topic: coreLabel(map) || title, nodeCount: nodeCount(map) } : null };
  });
  spheres.sort((a, b) => byText(a.title, b.title));

  const withMap = spheres.filter((s) => s.map !== null).length;
  const countLine = `${plural(maps.length + withMap, 'map')} · ${withMap}/${plural(spheres.length, 'sphere')}`;
  return { maps, spheres, countLine };
}

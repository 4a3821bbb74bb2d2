// The Index's tree of one universe, built from its app state: globes and
// cubes with their cards, mind maps, and the unfiled cards.

import type { AppState, Cube, Globe, Icon, Id, MindMap } from '../../space/state/types';

export interface CardRow {
  id: Id;
  title: string;
}

export interface GlobeRow {
  id: Id;
  title: string;
  context: string | null;
  cards: CardRow[];
  /** `globe:<id>`, only when that map has more than its root. */
  mindMapKey: string | null;
  mindMapTitle: string | null;
  ringColor: string;
}

export interface CubeRow {
  id: Id;
  title: string;
  context: string | null;
  cards: CardRow[];
}

export interface MapRow {
  key: string;
  title: string;
}

export interface UniverseTree {
  globes: GlobeRow[];
  cubes: CubeRow[];
  maps: MapRow[];
  unfiled: CardRow[];
  otherContent: boolean;
}

export const EMPTY_TREE: UniverseTree = { globes: [], cubes: [], maps: [], unfiled: [], otherContent: false };

const untitled = (t: unknown): string => (typeof t === 'string' && t.trim() !== '' ? t : 'Untitled');

function nodeCount(map: MindMap | undefined): number {
  return map && typeof map.nodes === 'object' && map.nodes !== null ? Object.keys(map.nodes).length : 0;
}

/** The map's own title, else its root label, else null (placeholder words do not count). */
export function mindMapTitle(map: MindMap | undefined): string | null {
  if (!map) return null;
  const title = typeof map.title === 'string' ? map.title.trim() : '';
  if (title !== '' && title.toLowerCase() !== 'mind map') return title;
  const root = map.nodes?.[map.rootId];
  const label = typeof root?.label === 'string' ? root.label.trim() : '';
  if (label !== '' && label.toLowerCase() !== 'core topic') return label;
  return null;
}

function iconContext(icons: readonly Icon[], iconId: Id): string {
  const icon = icons.find((i) => i.id === iconId);
  if (!icon) return 'attached to an icon';
  if (icon.label && icon.label.trim() !== '') return `attached to ${icon.label}`;
  if (icon.source.kind === 'builtin') return `attached to ${icon.source.key} icon`;
  return 'attached to photo icon';
}

function hostContext(state: AppState, item: Globe | Cube, isCube: boolean): string | null {
  if (item.moonOfGlobeId) {
    const host = state.globes.find((g) => g.id === item.moonOfGlobeId);
    return `orbiting ${untitled(host?.title)}`;
  }
  if (!isCube && (item as Globe).attachedIconId) return iconContext(state.icons, (item as Globe).attachedIconId as Id);
  if (isCube && item.orbitPathId) return 'on orbit path';
  return null;
}

export function buildUniverseTree(state: AppState, cardTitle: (id: Id) => string): UniverseTree {
  const cards = (ids: readonly Id[]): CardRow[] => ids.map((id) => ({ id, title: cardTitle(id) }));
  const maps = state.mindMaps ?? {};
  const globes = state.globes.map((g): GlobeRow => {
    const key = `globe:${g.id}`;
    const map = Object.hasOwn(maps, key) ? maps[key] : undefined;
    const shown = nodeCount(map) > 1;
    return {
      id: g.id,
      title: untitled(g.title),
      context: hostContext(state, g, false),
      cards: cards(g.cardIds),
      mindMapKey: shown ? key : null,
      mindMapTitle: shown ? mindMapTitle(map) : null,
      ringColor: g.ringColor,
    };
  });
  const cubes = (state.cubes ?? []).map((c): CubeRow => ({
    id: c.id,
    title: untitled(c.title),
    context: hostContext(state, c, true),
    cards: cards(c.cardIds),
  }));
  const mapRows: MapRow[] = [];
  for (const [key, map] of Object.entries(maps)) {
    if (key.startsWith('globe:')) continue;
    const n = nodeCount(map);
    if (key.startsWith('map:') ? n === 0 : n <= 1) continue;
    mapRows.push({ key, title: mindMapTitle(map) ?? (key === 'root' ? 'Overview map' : 'Mind Map') });
  }
  return {
    globes,
    cubes,
    maps: mapRows,
    unfiled: cards(state.orphanCardIds),
    otherContent: state.icons.length > 0 || state.signs.length > 0 || state.spacePorts.length > 0 || state.templates.length > 0,
  };
}

/** Card headline from a bundle's card record text; anything unreadable is "Untitled". */
export function headlineFromRecordText(text: string | undefined): string {
  if (text === undefined) return 'Untitled';
  try {
    const meta = JSON.parse(text) as { headline?: unknown } | null;
    return untitled(meta?.headline);
  } catch {
    return 'Untitled';
  }
}

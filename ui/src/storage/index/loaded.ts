// Other universes' records, loaded when expanded and only once per saved
// version (id and updatedAt); a failed load is forgotten so that the next
// expansion tries again, and collapsing forgets the record.

import type { UniverseRecord } from '../universes/types';

export type Loaded = { status: 'loading'; updatedAt: number } | { status: 'ready'; updatedAt: number; record: UniverseRecord };

export type LoadedMap = ReadonlyMap<string, Loaded>;

/** The universes to load now: expanded, not the open one, and not loaded (or loading) at this version. */
export function toLoad(
  metas: readonly { id: string; updatedAt: number }[],
  expanded: readonly string[],
  openId: string,
  loaded: LoadedMap,
): { id: string; updatedAt: number }[] {
  return metas.filter((m) => m.id !== openId && expanded.includes(m.id) && loaded.get(m.id)?.updatedAt !== m.updatedAt);
}

/** Drops records of universes no longer expanded. */
export function forgetCollapsed(loaded: LoadedMap, expanded: readonly string[]): Map<string, Loaded> {
  return new Map([...loaded].filter(([id]) => expanded.includes(id)));
}

// The board's own collection of maps when it runs without the main window,
// and the JSON files it exports and imports.

import { KVO_3D_MINDMAP, KVO_3D_MINDMAP_MAPS } from '../../storage/keys';
import { blankTree, loadTree, type BoardTree } from './tree';

export interface StoredMap {
  id: string;
  name: string;
  tree: BoardTree;
  updatedAt: number;
}

export interface Collection {
  maps: Record<string, StoredMap>;
  activeId: string;
}

export interface KeyValue {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
}

/** Imported files larger than this are refused before they are parsed. */
export const MAX_IMPORT_BYTES = 8 * 1024 * 1024;
export const MAX_IMPORT_MAPS = 500;

export const IMPORT_NOT_JSON = 'Could not read that file — it isn’t valid JSON.';
export const IMPORT_WRONG_SHAPE = 'That file doesn’t look like a mind-map backup.';
export const DELETE_ONLY_MAP = 'Can’t delete your only mind map. Create another first.';

export function newMapId(random: () => number = Math.random): string {
  let s = '';
  for (let i = 0; i < 8; i++) s += Math.floor(random() * 36).toString(36);
  return `m_${s}`;
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const own = (o: Record<string, unknown>, k: string): unknown => (Object.hasOwn(o, k) ? o[k] : undefined);

function parse(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

function readCollection(raw: unknown): Collection | null {
  if (!isRecord(raw) || !isRecord(own(raw, 'maps'))) return null;
  const maps: Record<string, StoredMap> = {};
  for (const [key, value] of Object.entries(own(raw, 'maps') as Record<string, unknown>)) {
    if (!isRecord(value)) continue;
    const id = typeof own(value, 'id') === 'string' ? (own(value, 'id') as string) : key;
    const name = own(value, 'name');
    const updatedAt = own(value, 'updatedAt');
    maps[id] = {
      id,
      name: typeof name === 'string' && name.trim() !== '' ? name : 'Mind Map',
      tree: loadTree(own(value, 'tree')).tree,
      updatedAt: typeof updatedAt === 'number' && Number.isFinite(updatedAt) ? updatedAt : 0,
    };
  }
  const ids = Object.keys(maps);
  if (ids.length === 0) return null;
  const active = own(raw, 'activeId');
  return { maps, activeId: typeof active === 'string' && Object.hasOwn(maps, active) ? active : ids[0] };
}

function single(tree: BoardTree, name: string, now: number, random?: () => number): Collection {
  const id = newMapId(random);
  return { maps: { [id]: { id, name, tree, updatedAt: now } }, activeId: id };
}

/**
 * The collection, made on first use. The older single tree becomes "Mind Map 1";
 * it is removed only once the new collection reads back from the store.
 */
export function loadCollection(kv: KeyValue, now: number, random?: () => number): Collection {
  const stored = readCollection(parse(kv.get(KVO_3D_MINDMAP_MAPS)));
  if (stored) return stored;
  const legacyText = kv.get(KVO_3D_MINDMAP);
  const legacy = parse(legacyText);
  const fresh = single(legacy === undefined ? blankTree() : loadTree(legacy).tree, 'Mind Map 1', now, random);
  if (legacyText !== null) {
    try {
      const text = JSON.stringify(fresh);
      kv.set(KVO_3D_MINDMAP_MAPS, text);
      if (kv.get(KVO_3D_MINDMAP_MAPS) === text) kv.remove(KVO_3D_MINDMAP);
    } catch (error) {
      console.warn('[mindmap] could not move the older map into a collection:', error);
    }
  }
  return fresh;
}

export function saveCollection(kv: KeyValue, c: Collection): boolean {
  try {
    kv.set(KVO_3D_MINDMAP_MAPS, JSON.stringify(c));
    return true;
  } catch (error) {
    console.warn('[mindmap] could not store the mind maps:', error);
    return false;
  }
}

/** Newest first. */
export function mapsByDate(c: Collection): StoredMap[] {
  return Object.values(c.maps).sort((a, b) => b.updatedAt - a.updatedAt);
}

export function deleteMap(c: Collection, id: string): Collection | typeof DELETE_ONLY_MAP {
  if (Object.keys(c.maps).length <= 1) return DELETE_ONLY_MAP;
  const maps = { ...c.maps };
  delete maps[id];
  return { maps, activeId: c.activeId === id ? (mapsByDate({ maps, activeId: '' })[0]?.id ?? '') : c.activeId };
}

export function addBlankMap(c: Collection, now: number, random?: () => number): Collection {
  const id = newMapId(random);
  const name = `Mind Map ${Object.keys(c.maps).length + 1}`;
  return { maps: { ...c.maps, [id]: { id, name, tree: blankTree(), updatedAt: now } }, activeId: id };
}

// ---- files ----

function localDate(now: Date): string {
  const p = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${p(now.getMonth() + 1)}-${p(now.getDate())}`;
}

export function fileSafeName(name: string): string {
  const kept = name.replace(/[^A-Za-z0-9\-_ ]/g, '').trim().replace(/ +/g, '-');
  return kept === '' ? 'mindmap' : kept;
}

export function exportSingle(map: StoredMap, now: Date): { fileName: string; text: string } {
  const body = { type: 'kvo-3d-mindmap-single', version: 1, exportedAt: now.toISOString(), map };
  return { fileName: `3d-mindmap-${fileSafeName(map.name)}-${localDate(now)}.json`, text: JSON.stringify(body, null, 2) };
}

export function exportBackup(c: Collection, now: Date): { fileName: string; text: string } {
  const body = { type: 'kvo-3d-mindmap-backup', version: 1, exportedAt: now.toISOString(), collection: c };
  return { fileName: `3d-mindmaps-backup-${localDate(now)}.json`, text: JSON.stringify(body, null, 2) };
}

export type ImportResult = { ok: true; maps: StoredMap[]; message: string } | { ok: false; message: string };

/** Reads an exported file in any of the shapes the board ever wrote; each map gets a new id. */
export function parseImport(text: string, now: number, random?: () => number): ImportResult {
  if (text.length > MAX_IMPORT_BYTES) return { ok: false, message: IMPORT_WRONG_SHAPE };
  let raw: unknown;
  try {
    raw = JSON.parse(text) as unknown;
  } catch {
    return { ok: false, message: IMPORT_NOT_JSON };
  }
  if (!isRecord(raw)) return { ok: false, message: IMPORT_WRONG_SHAPE };
  let found: unknown[] | null = null;
  const type = own(raw, 'type');
  const collection = own(raw, 'collection');
  if (typeof type === 'string' && isRecord(collection) && isRecord(own(collection, 'maps'))) {
    found = Object.values(own(collection, 'maps') as Record<string, unknown>);
  } else if (typeof type === 'string' && isRecord(own(raw, 'map'))) {
    found = [own(raw, 'map')];
  } else if (isRecord(own(raw, 'maps'))) {
    found = Object.values(own(raw, 'maps') as Record<string, unknown>);
  } else if (Object.hasOwn(raw, 'tree') && !Object.hasOwn(raw, 'nodes')) {
    found = [raw];
  } else if (Object.hasOwn(raw, 'nodes') && Object.hasOwn(raw, 'rootId')) {
    found = [{ name: 'Imported map', tree: raw }];
  }
  if (found === null) return { ok: false, message: IMPORT_WRONG_SHAPE };
  const maps: StoredMap[] = [];
  for (const entry of found.slice(0, MAX_IMPORT_MAPS)) {
    if (!isRecord(entry)) continue;
    const name = own(entry, 'name');
    const tree = own(entry, 'tree');
    maps.push({
      id: newMapId(random),
      name: typeof name === 'string' && name.trim() !== '' ? name.slice(0, 200) : 'Imported map',
      tree: isRecord(tree) && Object.hasOwn(tree, 'nodes') ? loadTree(tree).tree : blankTree(),
      updatedAt: now,
    });
  }
  if (maps.length === 0) return { ok: false, message: IMPORT_WRONG_SHAPE };
  return { ok: true, maps, message: `Imported ${maps.length} mind map(s). ✓` };
}

export function withImported(c: Collection, maps: StoredMap[]): Collection {
  const next = { ...c.maps };
  for (const m of maps) next[m.id] = m;
  return { maps: next, activeId: maps[0]?.id ?? c.activeId };
}

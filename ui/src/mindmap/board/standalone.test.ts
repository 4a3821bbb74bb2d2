import { describe, expect, it } from 'vitest';
import { KVO_3D_MINDMAP, KVO_3D_MINDMAP_MAPS } from '../../storage/keys';
import {
  DELETE_ONLY_MAP,
  IMPORT_NOT_JSON,
  IMPORT_WRONG_SHAPE,
  addBlankMap,
  deleteMap,
  exportBackup,
  exportSingle,
  fileSafeName,
  loadCollection,
  parseImport,
  type KeyValue,
} from './standalone';
import { addChild, blankTree } from './tree';

function memoryKv(initial: Record<string, string> = {}, failSet = false): KeyValue & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    get: (k) => (Object.hasOwn(data, k) ? data[k] : null),
    set: (k, v) => {
      if (failSet) throw new DOMException('full', 'QuotaExceededError');
      data[k] = v;
    },
    remove: (k) => void delete data[k],
  };
}

const legacy = JSON.stringify(addChild(blankTree(), 'core', 'R1_+X', 'Old', 'n_old'));

describe('standalone collection', () => {
  it('moves the older tree into a collection and removes it only once that reads back', () => {
    const kv = memoryKv({ [KVO_3D_MINDMAP]: legacy });
    const c = loadCollection(kv, 5, () => 0.5);
    const map = Object.values(c.maps)[0];
    expect(map).toMatchObject({ name: 'Mind Map 1', updatedAt: 5 });
    expect(map.tree.nodes.n_old.label).toBe('Old');
    expect(kv.data[KVO_3D_MINDMAP]).toBeUndefined();
    expect(JSON.parse(kv.data[KVO_3D_MINDMAP_MAPS]).activeId).toBe(c.activeId);
  });

  it('keeps the older tree when the store is full', () => {
    const kv = memoryKv({ [KVO_3D_MINDMAP]: legacy }, true);
    const c = loadCollection(kv, 5);
    expect(Object.values(c.maps)[0].tree.nodes.n_old).toBeDefined();
    expect(kv.data).toEqual({ [KVO_3D_MINDMAP]: legacy });
  });

  it.each(['{broken', '[]', '{"maps":{}}'])('unreadable collection %s gives a blank map', (text) => {
    const c = loadCollection(memoryKv({ [KVO_3D_MINDMAP_MAPS]: text }), 1);
    expect(Object.values(c.maps)[0].tree).toEqual(blankTree());
  });

  it('refuses to delete the only map and names new ones by count', () => {
    const c = loadCollection(memoryKv(), 1);
    expect(deleteMap(c, c.activeId)).toBe(DELETE_ONLY_MAP);
    const two = addBlankMap(c, 2);
    expect(two.maps[two.activeId].name).toBe('Mind Map 2');
    const one = deleteMap(two, two.activeId);
    expect(typeof one === 'object' && one.activeId).toBe(c.activeId);
  });
});

describe('files', () => {
  it.each([
    ['My map: v2!', 'My-map-v2'],
    ['  ', 'mindmap'],
    ['a  b_c-d', 'a-b_c-d'],
  ])('file name of %j is %s', (name, safe) => expect(fileSafeName(name)).toBe(safe));

  const map = { id: 'm_1', name: 'Trip', tree: blankTree(), updatedAt: 3 };
  const now = new Date(2026, 0, 2, 12);

  it.each([
    ['backup', exportBackup({ maps: { m_1: map, m_2: { ...map, id: 'm_2', name: '' } }, activeId: 'm_1' }, now).text, 2],
    ['single export', exportSingle(map, now).text, 1],
    ['bare collection', JSON.stringify({ maps: { a: map } }), 1],
    ['bare map', JSON.stringify(map), 1],
    ['bare tree', JSON.stringify(blankTree()), 1],
  ])('imports a %s, each map under a new id', (_kind, text, count) => {
    const r = parseImport(text, 9, () => 0.1);
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.maps).toHaveLength(count);
    expect(r.message).toBe(`Imported ${count} mind map(s). ✓`);
    for (const m of r.maps) {
      expect(m.id).not.toBe('m_1');
      expect(m.updatedAt).toBe(9);
    }
  });

  it.each([
    ['not json', '{', IMPORT_NOT_JSON],
    ['array', '[1,2]', IMPORT_WRONG_SHAPE],
    ['other shape', '{"hello":1}', IMPORT_WRONG_SHAPE],
    ['huge', `{"maps":{},"pad":"${'x'.repeat(8 * 1024 * 1024)}"}`, IMPORT_WRONG_SHAPE],
    ['deeply nested', `${'['.repeat(100_000)}${']'.repeat(100_000)}`, IMPORT_WRONG_SHAPE],
  ])('refuses %s with its message', (_k, text, message) => {
    let r;
    try {
      r = parseImport(text, 1);
    } catch (error) {
      r = { ok: false, message: String(error) };
    }
    expect(r).toEqual({ ok: false, message });
  });

  it('names export files after the map and the local date', () => {
    expect(exportSingle(map, now).fileName).toBe('3d-mindmap-Trip-2026-01-02.json');
    expect(exportBackup({ maps: { m_1: map }, activeId: 'm_1' }, now).fileName).toBe('3d-mindmaps-backup-2026-01-02.json');
  });
});

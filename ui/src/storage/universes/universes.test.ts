import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bundleWithCards, freshWorld, recordConsole, type World } from './testing';

let w: World;

beforeEach(async () => {
  w = await freshWorld();
});
afterEach(() => {
  vi.restoreAllMocks();
});

/** Makes `id` the active universe whose live state is `bundle`, as start-up would. */
async function openUniverse(name: string, bundleOf: () => ReturnType<typeof bundleWithCards>, id?: string) {
  const record = await w.registry.createUniverseFromBundle(name, bundleOf(), id);
  const { unpackBundle } = await import('../bundle/unpack');
  await unpackBundle(record.bundle);
  w.registry.setActiveUniverseId(record.id);
  w.windowContext.setWindowUniverseId(record.id);
  return record;
}

describe('saving the live state into a record', () => {
  it('refuses a bundle packed for another universe, logs it, and the status returns to idle', async () => {
    const a = await openUniverse('A', () => bundleWithCards('a', ['c1']));
    const b = await w.registry.createUniverseFromBundle('B', bundleWithCards('b', ['c2']));
    const errors = recordConsole('error');
    // Another window made B active after this window loaded A.
    w.registry.setActiveUniverseId(b.id);
    await w.fullSave.fullSave();
    expect(errors).toEqual([`[guard] refused cross-write: packed-for ${b.id}, target ${a.id} (active now: ${b.id})`]);
    expect(w.saveStatus.saveStatus.get().kind).toBe('idle');
    // Neither record took the live state.
    expect((await w.registry.getUniverse(b.id))?.bundle).toEqual(bundleWithCards('b', ['c2']));
  });

  it.each([
    ['no packed-for mark', undefined, 'packed-for none'],
    ['a mark that is not the active id', 'someone-else', 'packed-for someone-else'],
  ])('saveActiveUniverseBundle refuses a bundle with %s', async (_label, mark, text) => {
    await openUniverse('A', () => bundleWithCards('a', ['c1']));
    const errors = recordConsole('error');
    const { markPackedFor } = await import('../bundle/packedFor');
    const bundle = bundleWithCards('x', []);
    if (mark !== undefined) markPackedFor(bundle, mark);
    expect(await w.registry.saveActiveUniverseBundle(bundle)).toBeNull();
    expect(errors[0]).toContain(text);
  });

  it('saveUniverseBundle throws for a bundle packed for another id', async () => {
    const a = await openUniverse('A', () => bundleWithCards('a', ['c1']));
    const b = await w.registry.createUniverseFromBundle('B', bundleWithCards('b', []));
    recordConsole('error');
    const { packCurrentBundle } = await import('../bundle/pack');
    await expect(w.registry.saveUniverseBundle(b.id, packCurrentBundle())).rejects.toThrow(
      `[guard] refused cross-write: packed-for ${a.id}, target ${b.id}`,
    );
  });

  it('a full save stores the live state, marks the status saved and refreshes the mirror', async () => {
    const a = await openUniverse('A', () => bundleWithCards('a', ['c1']));
    w.cardMeta.merge('c1', { headline: 'edited' });
    await w.fullSave.fullSave();
    const stored = await w.registry.getUniverse(a.id);
    expect(JSON.parse(stored?.bundle.localStorage['lum-card-c1-meta'] ?? '{}')).toEqual({ headline: 'edited' });
    expect(w.saveStatus.saveStatus.get().kind).toBe('saved');
    expect(w.registry.readUniverseRegistry().map((e) => e.name)).toEqual(['A']);
  });
});

describe('switching', () => {
  it('to the open universe does nothing and saves nothing', async () => {
    const a = await openUniverse('A', () => bundleWithCards('a', ['c1']));
    const before = (await w.registry.getUniverse(a.id))?.updatedAt;
    await w.operations.switchToUniverse(a.id);
    expect(w.dialogs.reload).not.toHaveBeenCalled();
    expect((await w.registry.getUniverse(a.id))?.updatedAt).toBe(before);
    expect(w.switchGuard.isSwitchGuardHeld()).toBe(false);
  });

  it('ignores a second switch while one is running', async () => {
    await openUniverse('A', () => bundleWithCards('a', ['c1']));
    const b = await w.registry.createUniverseFromBundle('B', bundleWithCards('b', ['c2']));
    const c = await w.registry.createUniverseFromBundle('C', bundleWithCards('c', ['c3']));
    const warnings = recordConsole('warn');
    const first = w.operations.switchToUniverse(b.id);
    await w.operations.switchToUniverse(c.id);
    await first;
    expect(warnings).toContain('[guard] switch ignored — a universe switch is already in progress');
    expect(w.dialogs.reload).toHaveBeenCalledTimes(1);
    expect(w.registry.getActiveUniverseId()).toBe(b.id);
    expect(w.cardMeta.get('c2')).toEqual({ headline: 'card c2' });
    expect(w.cardMeta.get('c3')).toBeUndefined();
  });

  it('a new universe is named Untitled 2 next to Untitled and opens with one empty globe', async () => {
    await openUniverse('Untitled', () => bundleWithCards('a', ['c1']));
    await w.operations.createNewUniverse();
    const created = (await w.registry.listUniverses()).find((u) => u.name === 'Untitled 2');
    expect(created).toBeDefined();
    expect(w.registry.getActiveUniverseId()).toBe(created?.id);
    const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}');
    expect(state.globes).toHaveLength(1);
    expect(state.globes[0]).toMatchObject({ title: 'Untitled', cardIds: [], ringColor: '#9298A3' });
    expect(state).not.toHaveProperty('cubes');
    expect(w.dialogs.reload).toHaveBeenCalledTimes(1);
  });
});

describe('deleting', () => {
  it('refuses the open universe', async () => {
    const a = await openUniverse('A', () => bundleWithCards('a', ['c1']));
    await w.operations.deleteUniverseAndSweep(a.id);
    expect(w.dialogs.alert).toHaveBeenCalledWith(
      'Switch to another universe before deleting this one — you can’t delete the universe you’re currently in.',
    );
    expect(await w.registry.getUniverse(a.id)).toBeDefined();
  });
});

describe('duplicating', () => {
  const full = () => {
    const appState = {
      globes: [
        { id: 'g1', title: 'Host', x: 0.3, y: 0.3, ringColor: '#9298A3', cardIds: ['k1', 'k2'], attachedIconId: 'i1' },
        { id: 'g2', title: 'Moon', x: 0.6, y: 0.3, ringColor: '#9298A3', cardIds: [], moonOfGlobeId: 'g1', dockedToPortId: 'p1' },
        { id: 'g3', title: 'Rider', x: 0.6, y: 0.6, ringColor: '#9298A3', cardIds: [], orbitPathId: 't1' },
      ],
      icons: [{ id: 'i1', source: { kind: 'photo', dataUrl: '' }, frameColor: 'none', x: 0.1, y: 0.1 }],
      signs: [{ id: 's1', text: 'HI', x: 0.2, y: 0.2, size: 56, inFront: false }],
      spacePorts: [{ id: 'p1', x: 0.8, y: 0.8 }],
      templates: [{ id: 't1', kind: 'orbit', x: 0.5, y: 0.5, w: 440, h: 280 }],
      cubes: [{ id: 'q1', title: 'Cube', x: 0.4, y: 0.7, cardIds: ['k3'], moonOfGlobeId: 'g1', moonAngle0: 0, orbitPathId: 't1' }],
      orphanCardIds: ['k4'],
      focusedGlobeId: 'g1',
      openedCardId: 'k1',
      mindMaps: { 'globe:g1': { id: 'globe:g1', rootId: 'n0', nodes: { n0: { id: 'n0', parentId: null, level: 0, label: 'x', slot: null, globeId: 'g2', mediaRef: 'k4' } } } },
    };
    const localStorage: Record<string, string> = { 'lum-app-state': JSON.stringify(appState) };
    for (const k of ['k1', 'k2', 'k3', 'k4']) localStorage[`lum-card-${k}-meta`] = JSON.stringify({ headline: k });
    return {
      localStorage,
      blobs: {
        cardSvgs: { k1: 'svg1', k3: 'svg3' },
        cardScenes: { k2: 'scene2' },
        iconPhotos: { i1: 'data:image/png;base64,AA' },
      },
    };
  };

  it('shares no item id with its source, and records and blobs follow the new ids', async () => {
    const source = await w.registry.createUniverseFromBundle('Plans', full());
    const copy = await w.duplicate.duplicateUniverse(source.id);
    expect(copy?.name).toBe('Plans copy');
    expect(copy?.id).not.toBe(source.id);
    const state = JSON.parse(copy?.bundle.localStorage['lum-app-state'] ?? '{}');

    const oldIds = ['g1', 'g2', 'g3', 'i1', 's1', 'p1', 't1', 'q1', 'k1', 'k2', 'k3', 'k4'];
    const text = JSON.stringify(state);
    for (const id of oldIds) expect(text).not.toContain(`"${id}"`);

    const [host, moon, rider] = state.globes;
    const cube = state.cubes[0];
    expect(moon.moonOfGlobeId).toBe(host.id);
    expect(moon.dockedToPortId).toBe(state.spacePorts[0].id);
    expect(host.attachedIconId).toBe(state.icons[0].id);
    expect(rider.orbitPathId).toBe(state.templates[0].id);
    expect(cube).toMatchObject({ moonOfGlobeId: host.id, orbitPathId: state.templates[0].id });
    expect(state.focusedGlobeId).toBeNull();
    expect(state.openedCardId).toBeNull();
    expect(Object.keys(state.mindMaps)).toEqual([`globe:${host.id}`]);
    const node = state.mindMaps[`globe:${host.id}`].nodes.n0;
    expect(node.globeId).toBe(moon.id);
    expect(node.mediaRef).toBe(state.orphanCardIds[0]);

    const [k1, k2] = host.cardIds;
    const k3 = cube.cardIds[0];
    const k4 = state.orphanCardIds[0];
    const kv = copy?.bundle.localStorage ?? {};
    expect([k1, k2, k3, k4].map((k) => JSON.parse(kv[`lum-card-${k}-meta`]).headline)).toEqual(['k1', 'k2', 'k3', 'k4']);
    expect(Object.keys(kv).filter((k) => k.startsWith('lum-card-'))).toHaveLength(4);
    expect(copy?.bundle.blobs).toEqual({
      cardSvgs: { [k1]: 'svg1', [k3]: 'svg3' },
      cardScenes: { [k2]: 'scene2' },
      iconPhotos: { [state.icons[0].id]: 'data:image/png;base64,AA' },
    });
    // The source record is untouched.
    expect((await w.registry.getUniverse(source.id))?.bundle).toEqual(full());
  });

  it('names the second copy "copy 2"', async () => {
    const source = await w.registry.createUniverseFromBundle('Plans', full());
    await w.duplicate.duplicateUniverse(source.id);
    expect((await w.duplicate.duplicateUniverse(source.id))?.name).toBe('Plans copy 2');
  });
});

describe('content hashes and duplicates', () => {
  it('hashes independently of member order, and dedupe keeps the chosen one and the active one', async () => {
    const hash = (await import('./contentHash')).bundleContentHash;
    expect(await hash({ localStorage: { a: '1', b: '2' }, blobs: {} })).toBe(
      await hash({ blobs: {}, localStorage: { b: '2', a: '1' } } as never),
    );
    expect(await hash({ localStorage: { a: '1' }, blobs: {} })).toMatch(/^[0-9a-f]{64}$/);

    const active = await openUniverse('Same', () => bundleWithCards('s', ['c1']));
    const twin1 = await w.registry.createUniverseFromBundle('Twin', bundleWithCards('s', ['c1']));
    const twin2 = await w.registry.createUniverseFromBundle('Twin 2', bundleWithCards('s', ['c1']));
    const { findDuplicateUniverses, dedupeUniverses } = await import('./contentHash');
    const groups = await findDuplicateUniverses();
    expect(groups).toHaveLength(1);
    expect(groups[0].members.map((m) => m.id).sort()).toEqual([active.id, twin1.id, twin2.id].sort());

    await expect(dedupeUniverses({ [groups[0].hash]: 'not-a-member' })).rejects.toThrow(
      'dedupeUniverses: keeper not-a-member is not a member of its duplicate group — refusing the whole plan; nothing was deleted.',
    );
    expect(await w.registry.listUniverses()).toHaveLength(3);

    const result = await dedupeUniverses({ [groups[0].hash]: twin1.id });
    expect(result.deleted).toBe(1);
    expect(result.skippedActive).toEqual([active.id]);
    expect((await w.registry.listUniverses()).map((u) => u.id).sort()).toEqual([active.id, twin1.id].sort());
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bundleWithCards, freshWorld, recordConsole, type World } from '../../../storage/universes/testing';
import type { AppState } from '../types';
import { duplicateTitle } from './galleryCopy';

let w: World;
let ops: {
  gallery: typeof import('./galleryCopy');
  send: typeof import('./sendToUniverse');
  cross: typeof import('./crossUniverseCards');
  store: typeof import('../store');
  appState: typeof import('../appState');
};

beforeEach(async () => {
  w = await freshWorld();
  ops = {
    gallery: await import('./galleryCopy'),
    send: await import('./sendToUniverse'),
    cross: await import('./crossUniverseCards'),
    store: await import('../store'),
    appState: await import('../appState'),
  };
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('duplicate titles', () => {
  it.each([
    ['Ideas', 'Ideas COPY'],
    ['Ideas COPY', 'Ideas COPY 2'],
    ['Ideas COPY 2', 'Ideas COPY 3'],
    ['Plan COPY 9', 'Plan COPY 10'],
    ['  ', 'Untitled COPY'],
    ['PHOTOCOPY', 'PHOTOCOPY COPY'],
    ['Copy', 'Copy COPY'],
  ])('%j → %j', (title, next) => {
    expect(duplicateTitle(title)).toBe(next);
  });
});

/** Opens universe A with a globe (cards k1, k2) and a cube (k3) as the live state. */
async function openA() {
  const state: AppState = {
    globes: [
      { id: 'g1', title: 'Ideas', x: 0.93, ringColor: '#9298A3', cardIds: ['k1', 'k2'], orbitPathId: 't1', y: 0.2 },
    ],
    icons: [],
    signs: [],
    spacePorts: [],
    templates: [],
    cubes: [{ id: 'q1', title: 'Box', x: 0.4, y: 0.4, cardIds: ['k3'], moonOfGlobeId: 'g1', moonAngle0: 1, orbitPathId: null }],
    orphanCardIds: [],
    focusedGlobeId: null,
    focusedCubeId: null,
    openedCardId: null,
  };
  localStorage.setItem('lum-app-state', JSON.stringify(state));
  for (const k of ['k1', 'k2', 'k3']) w.cardMeta.merge(k, { headline: `head ${k}` });
  await w.blobStore.setCardSvg('k1', '<svg k1/>');
  await w.blobStore.setCardScene('k2', '{"k2":1}');
  const a = await w.registry.createUniverseFromBundle('A', bundleWithCards('unused', []));
  w.registry.setActiveUniverseId(a.id);
  w.windowContext.setWindowUniverseId(a.id);
  return { a, live: ops.store.createAppStateStore(state) };
}

describe('duplicating in the gallery', () => {
  it('copies a globe free of its orbit, beside itself, with new cards carrying their records and drawings', async () => {
    const { live } = await openA();
    expect(await ops.gallery.onDuplicateGlobeInGallery(live, 'g1')).toBe('Ideas COPY');
    const [source, copy] = live.getState().globes;
    expect(source.cardIds).toEqual(['k1', 'k2']);
    // Right of it is off the stage, so the copy goes to its left, clear of it.
    expect(copy).toMatchObject({ title: 'Ideas COPY', x: expect.closeTo(0.81), y: 0.2, orbitPathId: null, attachedIconId: null });
    expect(copy.id).not.toBe('g1');
    const [n1, n2] = copy.cardIds;
    expect([n1, n2]).not.toContain('k1');
    expect(w.cardMeta.get(n1)).toEqual({ headline: 'head k1' });
    expect(w.blobStore.getCardSvg(n1)).toBe('<svg k1/>');
    expect(w.blobStore.getCardScene(n2)).toBe('{"k2":1}');
  });

  it('copies a cube off its host globe', async () => {
    const { live } = await openA();
    expect(await ops.gallery.onDuplicateCubeInGallery(live, 'q1')).toBe('Box COPY');
    const copy = live.getState().cubes?.[1];
    expect(copy).toMatchObject({ title: 'Box COPY', moonOfGlobeId: null, orbitPathId: null, x: expect.closeTo(0.52), y: 0.4 });
    expect(w.cardMeta.get(copy?.cardIds[0] ?? '')).toEqual({ headline: 'head k3' });
  });
});

describe('sending to another universe', () => {
  it('appends a copy with new cards to the target’s stored bundle and leaves the source', async () => {
    const { live } = await openA();
    const target = await w.registry.createUniverseFromBundle('Target', bundleWithCards('t', ['tk']));
    recordConsole('info');
    expect(await ops.send.onSendGlobeToUniverse(live, 'g1', target.id)).toBe('Target');
    expect(live.getState().globes).toHaveLength(1);
    const stored = await w.registry.getUniverse(target.id);
    const state = JSON.parse(stored?.bundle.localStorage['lum-app-state'] ?? '{}');
    const sent = state.globes[1];
    expect(sent).toMatchObject({ title: 'Ideas', x: 0.55, y: 0.55, orbitPathId: null });
    const [n1, n2] = sent.cardIds;
    expect(JSON.parse(stored?.bundle.localStorage[`lum-card-${n1}-meta`] ?? '{}')).toEqual({ headline: 'head k1' });
    expect(stored?.bundle.blobs.cardSvgs?.[n1]).toBe('<svg k1/>');
    expect(stored?.bundle.blobs.cardScenes?.[n2]).toBe('{"k2":1}');
    expect(stored?.bundle.blobs.cardSvgs?.tk).toBe('<svg id="tk"/>');
  });

  it('answers nothing for a missing target', async () => {
    const { live } = await openA();
    expect(await ops.send.onSendCubeToUniverse(live, 'q1', 'nope')).toBeNull();
  });
});

describe('cards of another universe from the Index', () => {
  it('delete removes the card from the stored bundle after confirming', async () => {
    const { live } = await openA();
    const other = await w.registry.createUniverseFromBundle('Other', bundleWithCards('o', ['x1', 'x2']));
    await ops.cross.onDeleteCard(live, other.id, 'x1', '');
    expect(w.dialogs.confirm).toHaveBeenCalledWith('Delete card "Untitled"?');
    const kv = (await w.registry.getUniverse(other.id))?.bundle.localStorage ?? {};
    expect(JSON.parse(kv['lum-app-state']).globes[0].cardIds).toEqual(['x2']);
    expect(kv['lum-card-x1-meta']).toBeUndefined();
    expect(live.getState().globes[0].cardIds).toEqual(['k1', 'k2']);
  });

  it('delete in the open universe changes the live state only', async () => {
    const { a, live } = await openA();
    await ops.cross.onDeleteCard(live, a.id, 'k1', 'head k1');
    expect(live.getState().globes[0].cardIds).toEqual(['k2']);
  });

  it('rename sets the headline and update time in the stored record; a failure alerts', async () => {
    await openA();
    const other = await w.registry.createUniverseFromBundle('Other', bundleWithCards('o', ['x1']));
    await ops.cross.onRenameCard(other.id, 'x1', 'New name');
    const meta = JSON.parse((await w.registry.getUniverse(other.id))?.bundle.localStorage['lum-card-x1-meta'] ?? '{}');
    expect(meta).toMatchObject({ headline: 'New name', updatedAt: expect.any(Number) });

    recordConsole('warn');
    await ops.cross.onRenameCard('missing-universe', 'x1', 'Nope');
    expect(w.dialogs.alert).toHaveBeenCalledWith('Could not rename that card — see the console for details.');
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readRaw } from '../blobStore/testing';
import { appStateText, bundleWithCards, freshWorld, recordConsole, type World } from '../universes/testing';

let w: World;
let sweep: typeof import('./sweep');

beforeEach(async () => {
  w = await freshWorld();
  sweep = await import('./sweep');
});
afterEach(() => {
  vi.restoreAllMocks();
});

/** Live records and drawings for each id, as if the cards had been edited in this window. */
async function liveContent(cardIds: string[], iconIds: string[] = []) {
  for (const id of cardIds) {
    w.cardMeta.merge(id, { headline: id });
    await w.blobStore.setCardSvg(id, `<svg id="${id}"/>`);
    await w.blobStore.setCardScene(id, `{"id":"${id}"}`);
  }
  for (const id of iconIds) w.blobStore.setIconPhotoBlob(id, `data:image/png;base64,${id}`);
  await w.cardMeta.flush();
  await new Promise((r) => setTimeout(r, 0));
}

const mindMapState = (mediaRef: string) =>
  appStateText('G', ['kept'], {
    mindMaps: { 'map:1': { id: 'map:1', rootId: 'n', nodes: { n: { id: 'n', parentId: null, level: 0, label: 'x', slot: null, mediaRef } } } },
  });

describe('the orphan sweep', () => {
  it('keeps what a mind map node’s media names, in the card and the icon stores, and deletes the rest', async () => {
    localStorage.setItem('lum-app-state', mindMapState('media'));
    await liveContent(['kept', 'media', 'gone'], ['media', 'stray-icon']);
    recordConsole('info');
    const counts = await sweep.sweepOrphanedContent();
    expect(counts).toEqual({ cardTextRemoved: 1, svgsRemoved: 1, scenesRemoved: 1, photosRemoved: 1 });
    expect(Object.keys(await readRaw('lum-cardtext', 'cardText')).sort()).toEqual(['kept', 'media']);
    expect(Object.keys(await readRaw('lum-blobs', 'cardSvgs')).sort()).toEqual(['kept', 'media']);
    expect(Object.keys(await readRaw('lum-blobs', 'iconPhotos'))).toEqual(['media']);
  });

  it('counts what other universes’ bundles and the pending orphans queue reference', async () => {
    localStorage.setItem('lum-app-state', mindMapState(''));
    localStorage.setItem('lum-pending-orphans', JSON.stringify([{ universeId: 'u9', cardId: 'drafted' }]));
    await w.registry.createUniverseFromBundle('Other', bundleWithCards('o', ['theirs']));
    // A universe whose app state is broken keeps everything its bundle carries.
    const broken = bundleWithCards('b', ['brokenRef']);
    broken.localStorage['lum-app-state'] = '{broken';
    await w.registry.createUniverseFromBundle('Broken', broken);
    await liveContent(['kept', 'theirs', 'drafted', 'brokenRef', 'gone']);
    const warnings = recordConsole('warn');
    recordConsole('info');
    const counts = await sweep.sweepOrphanedContent();
    expect(counts.cardTextRemoved).toBe(1);
    expect(Object.keys(await readRaw('lum-cardtext', 'cardText')).sort()).toEqual(['brokenRef', 'drafted', 'kept', 'theirs']);
    expect(warnings).toContain(
      '[universes] orphan sweep: app-state of universe "Broken" failed to parse — treating everything its bundle carries as referenced.',
    );
  });

  it.each([
    ['an unparsable live app state', 'lum-app-state', '{nope', '[universes] orphan sweep aborted — live lum-app-state failed to parse.'],
    ['an unparsable pending orphans queue', 'lum-pending-orphans', '[', '[universes] orphan sweep aborted — pending-orphans queue failed to parse.'],
    ['a pending orphans queue that is not a list', 'lum-pending-orphans', '{}', '[universes] orphan sweep aborted — pending-orphans queue is not a list.'],
  ])('stops with zero counts on %s and deletes nothing', async (_label, key, value, line) => {
    if (key !== 'lum-app-state') localStorage.setItem('lum-app-state', mindMapState(''));
    localStorage.setItem(key, value);
    await liveContent(['kept', 'gone']);
    const warnings = recordConsole('warn');
    expect(await sweep.sweepOrphanedContent()).toEqual({ cardTextRemoved: 0, svgsRemoved: 0, scenesRemoved: 0, photosRemoved: 0 });
    expect(warnings).toContain(line);
    expect(Object.keys(await readRaw('lum-cardtext', 'cardText')).sort()).toEqual(['gone', 'kept']);
    expect(Object.keys(await readRaw('lum-blobs', 'cardSvgs')).sort()).toEqual(['gone', 'kept']);
  });
});

describe('the sweep after the key-value store refused the newest app state', () => {
  // The stored app state knows only 'kept'; the live one also holds 'made-since'.
  const stored = appStateText('G', ['kept']);
  const live = appStateText('G', ['kept', 'made-since']);

  it.each([
    ['refused while the sweep flushes it', false],
    ['refused by an earlier autosave', true],
  ])('takes references from the live record (%s)', async (_label, earlier) => {
    const { appStateWriter } = await import('../appStateWrite');
    const { injectFault } = await import('../testing/faults');
    localStorage.setItem('lum-app-state', stored);
    await liveContent(['kept', 'made-since', 'gone']);
    const full = injectFault('kv-quota', 1, { sticky: true });
    full.arm();
    recordConsole('warn');
    recordConsole('info');
    try {
      appStateWriter.schedule(() => live);
      if (earlier) appStateWriter.flush();
      const counts = await sweep.sweepOrphanedContent();
      expect(counts.cardTextRemoved).toBe(1);
    } finally {
      full.remove();
      appStateWriter.cancel();
    }
    expect(localStorage.getItem('lum-app-state')).toBe(stored);
    expect(Object.keys(await readRaw('lum-cardtext', 'cardText')).sort()).toEqual(['kept', 'made-since']);
    expect(Object.keys(await readRaw('lum-blobs', 'cardSvgs')).sort()).toEqual(['kept', 'made-since']);
    expect(w.blobStore.getCardScene('made-since')).toBe('{"id":"made-since"}');
  });

  it('stops, deleting nothing, when the newest app state cannot even be produced', async () => {
    const { appStateWriter } = await import('../appStateWrite');
    localStorage.setItem('lum-app-state', stored);
    await liveContent(['kept', 'made-since']);
    const warnings = recordConsole('warn');
    appStateWriter.schedule(() => {
      throw new TypeError('cyclic');
    });
    expect(await sweep.sweepOrphanedContent()).toEqual(sweep.ZERO_SWEEP);
    appStateWriter.cancel();
    expect(warnings).toContain('[universes] orphan sweep aborted — the newest app state could not be read.');
    expect(Object.keys(await readRaw('lum-cardtext', 'cardText')).sort()).toEqual(['kept', 'made-since']);
  });
});

// Test page: the window's real blob and card text stores and the bundle
// functions, reachable from the browser test.

import { blobStore } from '../../src/storage/blobStore';
import { cardTextStore } from '../../src/storage/cardTextStore';
import { packCurrentBundle } from '../../src/storage/bundle/pack';
import { unpackBundle } from '../../src/storage/bundle/unpack';
import type { UniverseBundle } from '../../src/storage/bundle/types';
import type { CardMeta } from '../../src/cards/meta/types';

export interface Seed {
  kv: Record<string, string>;
  records: Record<string, CardMeta>;
  svgs: Record<string, string>;
  scenes: Record<string, string>;
  photos: Record<string, string>;
}

const started = (async () => {
  await blobStore.init();
  await cardTextStore.init();
})();

const api = {
  ready: () => started,
  async seed(seed: Seed): Promise<void> {
    for (const [k, v] of Object.entries(seed.kv)) localStorage.setItem(k, v);
    for (const [id, record] of Object.entries(seed.records)) cardTextStore.merge(id, record);
    await cardTextStore.flush();
    for (const [id, svg] of Object.entries(seed.svgs)) await blobStore.setCardSvg(id, svg);
    for (const [id, scene] of Object.entries(seed.scenes)) await blobStore.setCardScene(id, scene);
    for (const [id, photo] of Object.entries(seed.photos)) blobStore.setIconPhotoBlob(id, photo);
  },
  pack: (): UniverseBundle => packCurrentBundle(),
  unpack: async (bundle: UniverseBundle): Promise<void> => {
    await unpackBundle(bundle);
  },
  live: () => ({
    kv: Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])),
    records: cardTextStore.snapshot(),
    blobs: blobStore.snapshotAllBlobs(),
  }),
};

export type BundlePage = typeof api;
(window as unknown as { bundlePage: BundlePage }).bundlePage = api;

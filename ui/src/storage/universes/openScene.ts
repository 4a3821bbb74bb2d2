// A test scene for leaving the open universe: universe Alpha open (saved),
// universe Beta stored, a draft another window made queued for the staging
// tray, keys of the installation and of other programs beside them, and the
// clock held still so a repeated save stores identical records.

import { vi } from 'vitest';
import { createBlobStore } from '../blobStore';
import { createCardTextStore } from '../cardTextStore';
import { isPerUniverseKey } from '../keys';
import { captureStorage, liveStateOf, type StorageSnapshot } from '../testing/snapshot';
import { bundleWithCards, freshWorld, type World } from './testing';
import type { UniverseBundle } from './types';

export const ALPHA = 'aaaaaaaaaaaaaaaa';
export const BETA = 'bbbbbbbbbbbbbbbb';
export const DRAFT = 'draft1';

/** Keys the installation and other programs own; nothing a universe does may change them. */
export const NOT_UNIVERSE_KEYS: Record<string, string> = {
  'lum-icon-library-slot-1': 'data:image/jpeg;base64,SLOT1',
  'lum-still-mode': '1',
  'lum-tours-done': '{"space":true}',
  'lum-pending-orphans': JSON.stringify([{ universeId: ALPHA, cardId: DRAFT }]),
  'kvo-3d-mindmap-v0': '{"board":"mine"}',
  'other-app': 'theirs',
};

export function betaBundle(): UniverseBundle {
  const b = bundleWithCards('beta', ['b1']);
  b.localStorage['lum-storage-compact-ts'] = '1700000000000';
  b.blobs.iconPhotos = { ib: 'data:image/png;base64,BETA' };
  return b;
}

export interface Scene {
  w: World;
  snapshot(): Promise<StorageSnapshot>;
}

export async function openScene(alpha: UniverseBundle = bundleWithCards('alpha', ['a1', 'a2'])): Promise<Scene> {
  vi.useFakeTimers({ toFake: ['Date'], now: new Date('2026-03-01T10:00:00Z') });
  const w = await freshWorld();
  for (const [k, v] of Object.entries(NOT_UNIVERSE_KEYS)) localStorage.setItem(k, v);

  const a = await w.registry.createUniverseFromBundle('Alpha', alpha, ALPHA);
  const { unpackBundle } = await import('../bundle/unpack');
  await unpackBundle(a.bundle);
  w.registry.setActiveUniverseId(ALPHA);
  w.windowContext.setWindowUniverseId(ALPHA);
  await w.registry.createUniverseFromBundle('Beta', betaBundle(), BETA);

  // The drafting window writes over its own connections; the main window's
  // intake then refreshes its caches.
  const otherBlobs = createBlobStore();
  const otherText = createCardTextStore();
  await otherBlobs.init();
  await otherText.init();
  await otherBlobs.setCardSvg(DRAFT, '<svg>draft</svg>');
  await otherBlobs.setCardScene(DRAFT, '{"draft":true}');
  otherText.merge(DRAFT, { headline: 'drafted elsewhere' });
  await otherText.flush();
  otherBlobs.close();
  otherText.close();
  await w.blobStore.refreshCardBlobs(DRAFT);
  await w.cardTextStore.refreshCardText(DRAFT);

  await w.fullSave.fullSave();
  const caches = {
    blobs: () => w.blobStore.snapshotAllBlobs(),
    text: () => w.cardTextStore.cardTextStore.snapshot(),
  };
  return { w, snapshot: () => captureStorage(caches) };
}

/** Per-universe keys, both live databases and the caches. */
export function live(s: StorageSnapshot): unknown {
  return liveStateOf(s, isPerUniverseKey);
}

/** Keys of the installation and other programs (the registry mirror and active id aside). */
export function notUniverseKeys(s: StorageSnapshot): Record<string, string> {
  return Object.fromEntries(
    Object.entries(s.kv).filter(
      ([k]) => !isPerUniverseKey(k) && k !== 'lum-universe-registry' && k !== 'lum-active-universe-id',
    ),
  );
}

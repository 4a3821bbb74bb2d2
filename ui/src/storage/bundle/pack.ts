// Packing the live state of the active universe into a bundle. Only cards and
// icons the app state references travel with it; when the references cannot
// be read, everything goes rather than risk leaving something behind.

import { kvGet } from '../facilities/kv';
import { cardMetaKey, KEY_ACTIVE_UNIVERSE_ID, KEY_APP_STATE } from '../keys';
import { flushAppStateForRead } from '../appStateWrite';
import { scanPerUniverseEntries } from './kvScan';
import { markPackedFor } from './packedFor';
import { windowStores, type LiveStores } from './liveStores';
import type { UniverseBundle } from './types';

export interface References {
  cardIds: Set<string>;
  iconIds: Set<string>;
}

function list(value: unknown, what: string): unknown[] {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) throw new TypeError(`${what} is not a list`);
  return value;
}

function record(value: unknown, what: string): Record<string, unknown> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) throw new TypeError(`${what} is not an object`);
  return value as Record<string, unknown>;
}

/**
 * Cards on any globe, cube or the staging tray, and the icons placed. Throws
 * on app state that does not parse or whose collections are not lists.
 */
export function referencesOf(appStateText: string): References {
  const state = record(JSON.parse(appStateText), 'app state');
  const cardIds = new Set<string>();
  const iconIds = new Set<string>();
  const addCard = (id: unknown): void => {
    if (typeof id === 'string' && id !== '') cardIds.add(id);
  };
  for (const holder of [...list(state.globes, 'globes'), ...list(state.cubes, 'cubes')]) {
    for (const id of list(record(holder, 'globe or cube').cardIds, 'cardIds')) addCard(id);
  }
  for (const id of list(state.orphanCardIds, 'orphanCardIds')) addCard(id);
  for (const icon of list(state.icons, 'icons')) {
    const id = record(icon, 'icon').id;
    if (typeof id === 'string' && id !== '') iconIds.add(id);
  }
  return { cardIds, iconIds };
}

function activeUniverseId(): string | null {
  return kvGet(KEY_ACTIVE_UNIVERSE_ID) || null;
}

function pick(all: Record<string, string>, ids: ReadonlySet<string>): Record<string, string> {
  // Defined, not assigned: an id such as `__proto__` stays an ordinary entry.
  return Object.fromEntries([...ids].filter((id) => Object.hasOwn(all, id)).map((id) => [id, all[id]]));
}

export function packCurrentBundle(stores: LiveStores = windowStores()): UniverseBundle {
  const packedFor = activeUniverseId();
  // When the key-value store refused the newest record (full), the bundle still
  // carries it, so a full save never stores a stale app state as "saved".
  const live = flushAppStateForRead();
  if (live.kind === 'unknown') throw new Error('packCurrentBundle: the newest app state could not be serialised');
  const unstoredAppState = live.kind === 'unstored' ? live.text : null;

  const kv: Record<string, string> = {};
  try {
    scanPerUniverseEntries(
      (key, value) => {
        kv[key] = value;
      },
      { includeCardMeta: false },
    );
  } catch (err) {
    console.warn('[universes] packCurrentBundle: localStorage scan failed:', err);
  }
  if (unstoredAppState !== null) kv[KEY_APP_STATE] = unstoredAppState;

  const records = stores.cardText.snapshot();
  const blobs = stores.blobs.snapshotAllBlobs();
  let bundle: UniverseBundle;
  let refs: References | null = null;
  try {
    const appState = kv[KEY_APP_STATE];
    refs = appState === undefined ? { cardIds: new Set(), iconIds: new Set() } : referencesOf(appState);
  } catch (err) {
    console.warn('[universes] reference scan failed; bundling all blobs:', err);
  }
  if (refs === null) {
    for (const [id, meta] of Object.entries(records)) kv[cardMetaKey(id)] = JSON.stringify(meta);
    bundle = { localStorage: kv, blobs };
  } else {
    for (const id of refs.cardIds) {
      if (Object.hasOwn(records, id)) kv[cardMetaKey(id)] = JSON.stringify(records[id]);
    }
    bundle = {
      localStorage: kv,
      blobs: {
        cardSvgs: pick(blobs.cardSvgs, refs.cardIds),
        cardScenes: pick(blobs.cardScenes, refs.cardIds),
        iconPhotos: pick(blobs.iconPhotos, refs.iconIds),
      },
    };
  }
  markPackedFor(bundle, packedFor);
  return bundle;
}

// Choosing the active universe at start-up: seeds on a fresh install, the
// stored active one when it exists, else the newest, and never losing the
// live state along the way.

import { parseStoredAppState, hasContent } from '../../space/state/appState';
import { blobStoreReady } from '../blobStore';
import { packCurrentBundle } from '../bundle/pack';
import { unpackBundle } from '../bundle/unpack';
import { kvGet } from '../facilities/kv';
import { KEY_APP_STATE } from '../keys';
import { uniqueName } from '../universes/naming';
import {
  createUniverseFromBundle,
  getActiveUniverseId,
  listUniverses,
  readUniverseRegistry,
  refreshUniverseRegistryMirror,
  setActiveUniverseId,
} from '../universes/registry';
import type { UniverseRecord } from '../universes/types';
import { loadSeeds, type SeedUniverse } from './seeds';
import { clearLiveStateDamage, damagedLiveStateMark, markLiveStateDamaged } from '../liveDamage';

export interface InitUniversesDeps {
  loadSeeds(): Promise<SeedUniverse[]>;
  ready: Promise<void>;
}

async function refreshMirror(): Promise<void> {
  try {
    await refreshUniverseRegistryMirror();
  } catch (err) {
    console.warn('[universes] registry mirror refresh failed:', err);
  }
}

function detectEviction(records: UniverseRecord[]): void {
  const mirror = readUniverseRegistry();
  if (mirror.length <= records.length) return;
  const stored = new Set(records.map((r) => r.id));
  const lost = mirror.filter((e) => !stored.has(e.id));
  console.error(
    `[universes] STORAGE EVICTION DETECTED — Chrome wiped ${lost.length} universe(s) from IndexedDB: ${lost
      .map((e) => e.name)
      .join(', ')}. Active universe content survives via localStorage. To prevent this in the future, bookmark this site (or install as a Chrome app) — that increases Chrome's eligibility to grant persistent storage.`,
  );
}

/** True when the key-value store still holds a universe's worth of live content. */
function liveStateHasContent(): boolean {
  const state = parseStoredAppState(kvGet(KEY_APP_STATE));
  return state !== null && hasContent(state);
}

async function createPrime(): Promise<UniverseRecord> {
  const bundle = packCurrentBundle();
  const prime = await createUniverseFromBundle('Prime', bundle);
  setActiveUniverseId(prime.id);
  console.info(
    `[universes] migration: created Prime with ${Object.keys(bundle.localStorage).length} ls keys + blobs`,
  );
  await refreshMirror();
  return prime;
}

async function importSeeds(seeds: SeedUniverse[]): Promise<UniverseRecord | null> {
  let first: UniverseRecord | null = null;
  const created: UniverseRecord[] = [];
  for (const seed of seeds) {
    try {
      const base = typeof seed.name === 'string' ? seed.name : 'Example';
      const record = await createUniverseFromBundle(uniqueName(base, created), seed.bundle);
      created.push(record);
      first ??= record;
    } catch (err) {
      console.warn('[universes] seed import failed:', err);
    }
  }
  return first;
}

async function freshInstall(deps: InitUniversesDeps): Promise<UniverseRecord> {
  const seeds = await deps.loadSeeds();
  // Content left in the key-value store by an earlier installation (or one
  // whose databases were cleared) is kept and stays open; the seeds are added
  // beside it.
  const keepLive = liveStateHasContent();
  const first = await importSeeds(seeds);
  if (first && !keepLive) {
    try {
      await unpackBundle(first.bundle);
      setActiveUniverseId(first.id);
      await refreshMirror();
      if ((await listUniverses()).some((r) => r.id === first.id)) {
        console.info(`[universes] seeded ${seeds.length} example universe(s) on fresh install`);
        return first;
      }
    } catch (err) {
      console.warn('[universes] seed unpack failed; using Prime:', err);
    }
  }
  return createPrime();
}

/**
 * A failed switch left the live state damaged in this window: rebuild it from
 * the stored record before anything reads it. While that fails, the damage
 * mark stays and no full save can overwrite the record.
 */
async function repairDamagedLiveState(records: UniverseRecord[]): Promise<UniverseRecord | null> {
  const id = damagedLiveStateMark();
  if (id === null) return null;
  const record = records.find((r) => r.id === id);
  if (!record) {
    clearLiveStateDamage();
    return null;
  }
  try {
    await unpackBundle(record.bundle);
    clearLiveStateDamage();
    console.warn(`[universes] rebuilt the live state of "${record.name}" from its last save`);
  } catch (err) {
    console.error('[universes] could not rebuild the damaged live state; saving stays paused:', err);
    markLiveStateDamaged(record.id);
  }
  setActiveUniverseId(record.id);
  await refreshMirror();
  return record;
}

/**
 * The key-value store was full when the active universe was last saved, so
 * the record is newer than the live state: rebuild the live state from it
 * before anything can save the older one over it.
 */
async function rebuildBehindLiveState(record: UniverseRecord): Promise<UniverseRecord> {
  try {
    await unpackBundle(record.bundle);
    console.warn(`[universes] rebuilt the live state of "${record.name}" from its last save (the key-value store had been full)`);
  } catch (err) {
    console.error('[universes] could not rebuild the live state from the last save; saving stays paused:', err);
    markLiveStateDamaged(record.id);
  }
  await refreshMirror();
  return record;
}

export async function initUniversesAndMigrate(
  deps: InitUniversesDeps = { loadSeeds, ready: blobStoreReady },
): Promise<UniverseRecord> {
  await deps.ready;
  const records = await listUniverses();
  detectEviction(records);

  if (records.length === 0) return freshInstall(deps);

  const repaired = await repairDamagedLiveState(records);
  if (repaired) return repaired;

  const activeId = getActiveUniverseId();
  const active = activeId === null ? undefined : records.find((r) => r.id === activeId);
  if (active) {
    if (active.keyValueBehind) return rebuildBehindLiveState(active);
    await refreshMirror();
    return active;
  }

  const newest = records[0];
  try {
    await unpackBundle(newest.bundle);
  } catch (err) {
    console.error('[universes] fallback unpack failed; preserving live state as a recovery universe:', err);
    const recovered = await createUniverseFromBundle(uniqueName('Recovered', records), packCurrentBundle());
    setActiveUniverseId(recovered.id);
    await refreshMirror();
    return recovered;
  }
  setActiveUniverseId(newest.id);
  await refreshMirror();
  return newest;
}

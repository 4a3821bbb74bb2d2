// The universe database's operations, the registry mirror and the active id.

import { kvGet, kvSet } from '../facilities/kv';
import { KEY_ACTIVE_UNIVERSE_ID, KEY_APP_STATE, KEY_UNIVERSE_REGISTRY, KEY_VIEW_MODE, readViewMode } from '../keys';
import { assertValidBundle } from '../bundle/validate';
import { getPackedForId, hasPackedForMark } from '../bundle/packedFor';
import { dbDelete, dbGet, dbGetAll, dbPut } from './db';
import { newUniverseId } from './ids';
import type { RegistryEntry, UniverseBundle, UniverseMeta, UniverseRecord } from './types';

export { getPackedForId };

function newestFirst<T extends { updatedAt: number }>(items: T[]): T[] {
  return [...items].sort((a, b) => b.updatedAt - a.updatedAt);
}

export async function listUniverses(): Promise<UniverseRecord[]> {
  return newestFirst(await dbGetAll());
}

export function metaOf(record: UniverseRecord): UniverseMeta {
  return {
    id: record.id,
    name: record.name,
    createdAt: record.createdAt,
    updatedAt: record.updatedAt,
    viewMode: readViewMode(record.bundle?.localStorage?.[KEY_VIEW_MODE] ?? null),
  };
}

export async function listUniverseMetas(): Promise<UniverseMeta[]> {
  return (await listUniverses()).map(metaOf);
}

export async function getUniverse(id: string): Promise<UniverseRecord | undefined> {
  return dbGet(id);
}

// ── registry mirror ──

export async function refreshUniverseRegistryMirror(): Promise<void> {
  writeRegistryMirror(await listUniverses());
}

function writeRegistryMirror(records: UniverseRecord[]): void {
  const entries: RegistryEntry[] = newestFirst(records).map((r) => ({
    id: r.id,
    name: r.name,
    updatedAt: r.updatedAt,
  }));
  try {
    kvSet(KEY_UNIVERSE_REGISTRY, JSON.stringify(entries));
  } catch (err) {
    console.warn('[universes] failed to write registry:', err);
  }
}

/**
 * Refreshes the mirror after a change; its failure never fails the change.
 * Answers what the listing read (null when it failed): a fresh read of the
 * database that a save can use as its read-back.
 */
async function mirrorAfterChange(): Promise<UniverseRecord[] | null> {
  let listed: UniverseRecord[];
  try {
    listed = await dbGetAll();
  } catch (err) {
    console.warn('[universes] registry mirror refresh failed:', err);
    return null;
  }
  writeRegistryMirror(listed);
  return listed;
}

function isEntry(v: unknown): v is RegistryEntry {
  if (typeof v !== 'object' || v === null) return false;
  const e = v as Record<string, unknown>;
  return typeof e.id === 'string' && typeof e.name === 'string' && typeof e.updatedAt === 'number';
}

export function readUniverseRegistry(): RegistryEntry[] {
  const text = kvGet(KEY_UNIVERSE_REGISTRY);
  if (text === null) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed.filter(isEntry).map(({ id, name, updatedAt }) => ({ id, name, updatedAt })) : [];
  } catch {
    return [];
  }
}

// ── active universe id ──

export function getActiveUniverseId(): string | null {
  const id = kvGet(KEY_ACTIVE_UNIVERSE_ID);
  return id === null || id === '' ? null : id;
}

export function setActiveUniverseId(id: string): void {
  try {
    writeActiveUniverseId(id);
  } catch {
    /* logged; start-up paths go on with the live state they have */
  }
}

/**
 * Sets the active id and reads it back; throws (after logging) when it did
 * not stick. A switch must not reload into a universe the id does not name.
 */
export function writeActiveUniverseId(id: string): void {
  try {
    kvSet(KEY_ACTIVE_UNIVERSE_ID, id);
    if (kvGet(KEY_ACTIVE_UNIVERSE_ID) !== id) throw new Error('the active universe id did not read back');
  } catch (err) {
    console.warn('[universes] setActiveUniverseId failed:', err);
    throw err;
  }
}

// ── records ──

export async function createUniverseFromBundle(
  name: string,
  bundle: UniverseBundle,
  id?: string | null,
): Promise<UniverseRecord> {
  const now = Date.now();
  const record: UniverseRecord = {
    id: id ?? newUniverseId(),
    name,
    createdAt: now,
    updatedAt: now,
    bundle,
    history: [],
  };
  await dbPut(record);
  await mirrorAfterChange();
  return record;
}

export async function renameUniverse(id: string, name: string): Promise<void> {
  const record = await dbGet(id);
  if (!record) return;
  await dbPut({ ...record, name, updatedAt: Date.now() });
  await mirrorAfterChange();
}

export async function deleteUniverse(id: string): Promise<void> {
  await dbDelete(id);
  await mirrorAfterChange();
}

/** Puts a new or rewritten record as it is (duplicates keep their own times). */
export async function putUniverse(record: UniverseRecord): Promise<void> {
  await dbPut(record);
  await mirrorAfterChange();
}

function show(id: string | null | undefined): string {
  return id ?? 'none';
}

/** Stores `bundle` as the record of `id`. Refuses a bundle packed for another universe. */
export async function saveUniverseBundle(
  id: string,
  bundle: UniverseBundle,
  options: { keyValueBehind?: boolean } = {},
): Promise<UniverseRecord> {
  return (await saveUniverseBundleReadBack(id, bundle, options)).saved;
}

export interface SavedAndReadBack {
  saved: UniverseRecord;
  /** The record of that id as the database answered after the write; undefined when it could not be read. */
  readBack: UniverseRecord | undefined;
}

/** `saveUniverseBundle`, also answering the record as read back after the write. */
export async function saveUniverseBundleReadBack(
  id: string,
  bundle: UniverseBundle,
  options: { keyValueBehind?: boolean } = {},
): Promise<SavedAndReadBack> {
  if (hasPackedForMark(bundle)) {
    const mark = getPackedForId(bundle);
    if (mark !== id) {
      const message = `[guard] refused cross-write: packed-for ${show(mark)}, target ${id}`;
      console.error(message);
      throw new Error(message);
    }
  }
  assertValidBundle(bundle, 'saveUniverseBundle');
  const record = await dbGet(id);
  if (!record) {
    throw new Error(
      `saveUniverseBundle: universe ${id} not found in IDB — cannot save. This usually means IDB was evicted; full state may still be in localStorage and will be recovered on next reload.`,
    );
  }
  // A read that answers another universe's record must not lend it this bundle.
  if (record.id !== id) throw new Error(`saveUniverseBundle: reading universe ${id} answered another record — nothing was saved`);
  const { keyValueBehind: _, ...rest } = record;
  const saved: UniverseRecord = { ...rest, bundle, history: [], updatedAt: Date.now() };
  if (options.keyValueBehind) saved.keyValueBehind = true;
  await dbPut(saved);
  const listed = await mirrorAfterChange();
  return { saved, readBack: listed?.find((r) => r.id === id) };
}

/**
 * Saves a freshly packed bundle into the universe it was packed for, when that
 * is still the active one (and the expected one, when given). Nothing otherwise.
 */
export async function saveActiveUniverseBundle(
  bundle: UniverseBundle,
  expected?: string | null,
): Promise<UniverseRecord | null> {
  return (await saveActiveUniverseBundleReadBack(bundle, expected))?.saved ?? null;
}

/** `saveActiveUniverseBundle`, also answering the record as read back after the write. */
export async function saveActiveUniverseBundleReadBack(
  bundle: UniverseBundle,
  expected?: string | null,
): Promise<SavedAndReadBack | null> {
  const mark = hasPackedForMark(bundle) ? getPackedForId(bundle) : null;
  const active = getActiveUniverseId();
  const expectedGiven = expected !== undefined && expected !== null;
  if (mark === null || mark === undefined || mark !== active || (expectedGiven && expected !== mark)) {
    const target = expectedGiven ? expected : active;
    console.error(
      `[guard] refused cross-write: packed-for ${show(mark)}, target ${show(target)} (active now: ${show(active)})`,
    );
    return null;
  }
  // The key-value store may have refused the newest app state that the bundle carries.
  const keyValueBehind = (bundle.localStorage[KEY_APP_STATE] ?? null) !== kvGet(KEY_APP_STATE);
  if (keyValueBehind) console.warn('[universes] the saved universe holds an app state the key-value store could not keep');
  return saveUniverseBundleReadBack(mark, bundle, { keyValueBehind });
}

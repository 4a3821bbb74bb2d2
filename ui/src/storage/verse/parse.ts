// Reading a .verse file (or an older bare record) into the universe list. The
// file's own bundle never overwrites a stored universe: a known universe is
// opened as stored, a renamed copy is offered as a fork.

import { SUPPORTED_SCHEMA_VERSION } from '../bundle/exportText';
import { VERSE_EXTENSION, baseNameOfPath, verseFilenameFor } from '../bundle/fileNames';
import { assertValidBundle } from '../bundle/validate';
import { bundleFromFile, FILE_LIMITS, universeIdProblem, universeNameProblem } from '../bundle/fileBundle';
import { uniqueName } from '../universes/naming';
import { createUniverseFromBundle, getUniverse, listUniverses } from '../universes/registry';
import type { UniverseBundle, UniverseRecord } from '../universes/types';
import { checkIntegrity } from './integrity';

export type ParseResult =
  | { status: 'ok'; universe: UniverseRecord; wasLegacy: boolean; existed: boolean }
  | {
      status: 'choose-copy';
      existing: UniverseRecord;
      bundle: UniverseBundle;
      suggestedName: string;
      wasLegacy: boolean;
    }
  | { status: 'too-new'; foundVersion: number }
  /** The bundle does not match the file's own hash; nothing was stored. */
  | { status: 'damaged'; text: string; fileName: string }
  | { status: 'error' };

export interface ParseOptions {
  /** The user chose to open a file whose hash does not match. */
  acceptDamaged?: boolean;
}

type Json = Record<string, unknown>;

function isRecord(v: unknown): v is Json {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

const ERROR: ParseResult = { status: 'error' };

export async function parseUniversePayload(
  text: string,
  fileName: string,
  options: ParseOptions = {},
): Promise<ParseResult> {
  if (text.length > FILE_LIMITS.fileChars) {
    console.warn(`[universes] import: file is larger than ${FILE_LIMITS.fileChars} characters`);
    return ERROR;
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    console.warn('[universes] import: not valid JSON');
    return ERROR;
  }
  if (!isRecord(value)) return ERROR;
  if (typeof value.schemaVersion === 'number') {
    if (value.schemaVersion > SUPPORTED_SCHEMA_VERSION) return { status: 'too-new', foundVersion: value.schemaVersion };
    if (!isRecord(value.universe)) return ERROR;
    return importRecord(value.universe, fileName, false, { text, acceptDamaged: options.acceptDamaged === true });
  }
  return importRecord(value, fileName, true, { text, acceptDamaged: true });
}

// Members are read as own properties only: a file's `__proto__` or
// `constructor` is data, never something inherited.
function own(record: Json, key: string): unknown {
  return Object.hasOwn(record, key) ? Object.getOwnPropertyDescriptor(record, key)?.value : undefined;
}

function shapeOf(record: Json): { bundle: unknown; name: string } | null {
  const bundle = own(record, 'bundle');
  if (own(record, 'type') === 'universe' && isRecord(bundle)) {
    const name = own(record, 'name');
    return { bundle, name: typeof name === 'string' ? name : 'Imported' };
  }
  if (Object.hasOwn(record, 'localStorage') && Object.hasOwn(record, 'blobs')) {
    return { bundle: { localStorage: own(record, 'localStorage'), blobs: own(record, 'blobs') }, name: 'Imported backup' };
  }
  return null;
}

/** The first thing wrong with a file's id (when it gives one as text) or name, before anything is stored. */
function identityProblem(id: unknown, name: string): string | null {
  return (typeof id === 'string' ? universeIdProblem(id) : null) ?? universeNameProblem(name);
}

/**
 * Whether a file's base name differs from the universe's name (any case).
 * The file-safe form of the name, which saving proposes, counts as the same.
 */
function wasRenamed(fileBase: string, universeName: string): boolean {
  const base = fileBase.toLowerCase();
  const safe = verseFilenameFor({ name: universeName }).slice(0, -VERSE_EXTENSION.length);
  return base !== universeName.trim().toLowerCase() && base !== safe.toLowerCase();
}

/** Whether the file's bundle is the one its `integrity` member names (or carries no check it can run). */
async function passesIntegrity(record: Json): Promise<boolean> {
  const outcome = await checkIntegrity(own(record, 'integrity'), own(record, 'bundle'));
  if (outcome === 'unknown-alg') console.warn('[verse] import: integrity check of an unknown kind; opened without it');
  if (outcome === 'mismatch') console.warn('[verse] import: the bundle does not match the file\'s integrity hash');
  if (outcome === 'malformed') console.warn('[verse] import: malformed integrity member; treated as damaged');
  return outcome !== 'mismatch' && outcome !== 'malformed';
}

async function importRecord(
  record: Json,
  fileName: string,
  wasLegacy: boolean,
  check: { text: string; acceptDamaged: boolean },
): Promise<ParseResult> {
  const shape = shapeOf(record);
  if (!shape) {
    console.warn('[universes] import: unrecognized shape');
    return ERROR;
  }
  try {
    assertValidBundle(shape.bundle, 'import');
  } catch (err) {
    console.warn('[universes] import: invalid bundle:', err);
    return ERROR;
  }
  // Only what a bundle defines is kept (and only within bounds), so nothing
  // stored from a file can be nested deeply or name a key of the installation.
  const clean = bundleFromFile(shape.bundle);
  if (!clean.ok) {
    console.warn(`[universes] import: invalid bundle: import: ${clean.problem}`);
    return ERROR;
  }
  const bundle = clean.value;
  const id = own(record, 'id');
  const problem = identityProblem(id, shape.name);
  if (problem !== null) {
    console.warn(`[universes] import: ${problem}`);
    return ERROR;
  }
  // Asked before anything is stored: cancelling must leave no trace.
  if (!check.acceptDamaged && !(await passesIntegrity(record))) {
    return { status: 'damaged', text: check.text, fileName };
  }

  if (typeof id === 'string') {
    const existing = await getUniverse(id);
    if (existing) {
      const fileBase = baseNameOfPath(fileName);
      if (fileBase !== null && wasRenamed(fileBase, existing.name)) {
        return { status: 'choose-copy', existing, bundle, suggestedName: fileBase, wasLegacy };
      }
      return { status: 'ok', universe: existing, wasLegacy, existed: true };
    }
    const created = await createUniverseFromBundle(uniqueName(shape.name, await listUniverses()), bundle, id);
    return { status: 'ok', universe: created, wasLegacy, existed: false };
  }

  const all = await listUniverses();
  const content = JSON.stringify(bundle.localStorage);
  const same = all.find((u) => JSON.stringify(u.bundle?.localStorage) === content);
  if (same) return { status: 'ok', universe: same, wasLegacy, existed: true };
  const created = await createUniverseFromBundle(uniqueName(shape.name, all), bundle);
  return { status: 'ok', universe: created, wasLegacy, existed: false };
}

export async function importUniverseFromFile(file: Blob & { name: string }): Promise<ParseResult> {
  return parseUniversePayload(await file.text(), file.name);
}

/** A new universe (fresh id) from a file's bundle, under a unique form of `name`. */
export async function importAsNewCopy(name: string, bundle: UniverseBundle): Promise<UniverseRecord> {
  return createUniverseFromBundle(uniqueName(name, await listUniverses()), bundle);
}

// What a bundle from outside (a .verse file) may carry. The result is a fresh
// copy holding only the members a bundle defines, only per-universe keys and
// only text, so nothing from the file can be nested deeply, clash with a
// prototype key or overwrite a key of the installation. Bounds are checked
// before anything is stored.

import { isPerUniverseKey, parseCardMetaKey } from '../keys';
import type { BundleBlobs, UniverseBundle } from './types';

export const FILE_LIMITS = {
  /** Characters of a whole file's text. */
  fileChars: 256 * 1024 * 1024,
  /** Entries of the key-value map and of each blob map. */
  entries: 50_000,
  keyChars: 256,
  /** Card and icon ids (blob keys, card meta keys). */
  itemIdChars: 200,
  /** Nesting of JSON held in text values (app state, card records, scenes). */
  jsonDepth: 100,
  universeIdChars: 64,
  nameChars: 200,
} as const;

const BLOB_MEMBERS = ['cardSvgs', 'cardScenes', 'iconPhotos'] as const;

export type Checked<T> = { ok: true; value: T } | { ok: false; problem: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Own entries only, without ever reading through a prototype.
function ownEntries(record: Record<string, unknown>): [string, unknown][] {
  return Object.keys(record).map((key) => [key, Object.getOwnPropertyDescriptor(record, key)?.value]);
}

/** A record with no prototype: `__proto__` and `constructor` are ordinary keys in it. */
export function bareRecord<T>(): Record<string, T> {
  return Object.create(null) as Record<string, T>;
}

/**
 * Deepest nesting of brackets in a JSON text, counted without parsing (so a
 * hostile text cannot exhaust the stack); stops counting past `limit`.
 */
export function jsonDepth(text: string, limit: number = FILE_LIMITS.jsonDepth): number {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i++;
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) inString = true;
    else if (c === 0x7b || c === 0x5b) {
      depth++;
      if (depth > deepest) {
        deepest = depth;
        if (deepest > limit) return deepest;
      }
    } else if (c === 0x7d || c === 0x5d) depth--;
  }
  return deepest;
}

const CONTROL = /[\u0000-\u001f\u007f]/;

/** Card and icon ids: non-empty, bounded, no control characters. */
export function isSoundItemId(id: string): boolean {
  return id.trim() !== '' && id.length <= FILE_LIMITS.itemIdChars && !CONTROL.test(id);
}

const UNIVERSE_ID = /^[A-Za-z0-9._-]+$/;

export function universeIdProblem(id: string): string | null {
  if (id === '') return 'universe id is empty';
  if (id.length > FILE_LIMITS.universeIdChars) return `universe id is longer than ${FILE_LIMITS.universeIdChars} characters`;
  if (!UNIVERSE_ID.test(id)) return 'universe id has characters other than letters, digits, ".", "_" and "-"';
  return null;
}

export function universeNameProblem(name: string): string | null {
  if (name.trim() === '') return 'universe name is empty';
  if (name.length > FILE_LIMITS.nameChars) return `universe name is longer than ${FILE_LIMITS.nameChars} characters`;
  if (CONTROL.test(name)) return 'universe name has control characters';
  return null;
}

function textMap(
  value: unknown,
  what: string,
  keyProblem: (key: string) => string | null,
  checkDepth: boolean,
): Checked<Record<string, string>> {
  if (!isRecord(value)) return { ok: false, problem: `${what} is missing or malformed` };
  const entries = ownEntries(value);
  if (entries.length > FILE_LIMITS.entries) return { ok: false, problem: `${what} has more than ${FILE_LIMITS.entries} entries` };
  const out = bareRecord<string>();
  for (const [key, v] of entries) {
    const problem = keyProblem(key);
    if (problem === 'skip') continue;
    if (problem !== null) return { ok: false, problem: `${what}: ${problem}` };
    if (typeof v !== 'string') return { ok: false, problem: `${what}["${key.slice(0, 40)}"] is not a string` };
    if (checkDepth && jsonDepth(v) > FILE_LIMITS.jsonDepth) {
      return { ok: false, problem: `${what}["${key.slice(0, 40)}"] is nested too deeply` };
    }
    out[key] = v;
  }
  return { ok: true, value: out };
}

function kvKeyProblem(key: string): string | null {
  if (key.length > FILE_LIMITS.keyChars) return `a key is longer than ${FILE_LIMITS.keyChars} characters`;
  // Keys of the installation and of other programs are not the file's to write.
  if (!isPerUniverseKey(key)) return 'skip';
  const cardId = parseCardMetaKey(key);
  if (key.startsWith('lum-card-') && key.endsWith('-meta') && (cardId === null || !isSoundItemId(cardId))) {
    return `card record key "${key.slice(0, 40)}" has a bad card id`;
  }
  return null;
}

function itemIdProblem(id: string): string | null {
  return isSoundItemId(id) ? null : `bad id "${id.slice(0, 40)}"`;
}

/**
 * The bundle a file carries, reduced to what a bundle defines and checked
 * against the bounds; the first problem otherwise. Never throws.
 */
export function bundleFromFile(raw: unknown): Checked<UniverseBundle> {
  if (!isRecord(raw)) return { ok: false, problem: 'bundle is not an object' };
  const kv = textMap(Object.getOwnPropertyDescriptor(raw, 'localStorage')?.value, 'bundle.localStorage', kvKeyProblem, true);
  if (!kv.ok) return kv;
  const rawBlobs: unknown = Object.getOwnPropertyDescriptor(raw, 'blobs')?.value;
  if (!isRecord(rawBlobs)) return { ok: false, problem: 'bundle.blobs is missing or malformed' };
  const blobs: BundleBlobs = {};
  for (const member of BLOB_MEMBERS) {
    const value: unknown = Object.getOwnPropertyDescriptor(rawBlobs, member)?.value;
    if (value === undefined) continue;
    const map = textMap(value, `bundle.blobs.${member}`, itemIdProblem, member === 'cardScenes');
    if (!map.ok) return map;
    blobs[member] = map.value;
  }
  return { ok: true, value: { localStorage: kv.value, blobs } };
}

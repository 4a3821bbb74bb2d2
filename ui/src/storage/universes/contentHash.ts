// Content hashes of bundles, and finding and removing universes that hold
// exactly the same content.

import { sweepOrphanedContent, type SweepCounts } from '../sweep/sweep';
import { deleteUniverse, getActiveUniverseId, listUniverses } from './registry';
import type { UniverseBundle, UniverseRecord } from './types';
import {
  KEY_COMPACT_SKIP_ONCE,
  KEY_DIAGNOSTICS_LOG,
  KEY_INSTRUMENTATION_LOG,
  KEY_ROLLBACK_HISTORY_CLEARED,
  KEY_STORAGE_BLOAT_ATTEMPT,
  KEY_STORAGE_COMPACTED_V1,
  KEY_STORAGE_COMPACT_BASELINE,
  KEY_STORAGE_COMPACT_TS,
} from '../keys';

/** JSON with every record's members sorted by name; lists keep their order. */
export function canonicalJson(value: unknown): string {
  return JSON.stringify(value, (_key, v: unknown) => {
    if (typeof v !== 'object' || v === null || Array.isArray(v)) return v;
    // No prototype: a member named `__proto__` is hashed like any other.
    const sorted = Object.create(null) as Record<string, unknown>;
    for (const k of Object.keys(v).sort()) sorted[k] = (v as Record<string, unknown>)[k];
    return sorted;
  });
}

// Log lines and maintenance bookkeeping are not content: start-up writes the
// latter on its own, and logs stay out of files.
const NOT_CONTENT = [
  KEY_DIAGNOSTICS_LOG,
  KEY_INSTRUMENTATION_LOG,
  KEY_ROLLBACK_HISTORY_CLEARED,
  KEY_STORAGE_COMPACTED_V1,
  KEY_STORAGE_COMPACT_TS,
  KEY_STORAGE_COMPACT_BASELINE,
  KEY_STORAGE_BLOAT_ATTEMPT,
  KEY_COMPACT_SKIP_ONCE,
];

function contentOf(bundle: UniverseBundle): UniverseBundle {
  const ls = bundle?.localStorage;
  if (typeof ls !== 'object' || ls === null || !NOT_CONTENT.some((k) => Object.hasOwn(ls, k))) return bundle;
  const localStorage = { ...ls };
  for (const k of NOT_CONTENT) delete localStorage[k];
  return { ...bundle, localStorage };
}

/** Equal JSON-shaped values: same members (in any order), same list items in order. */
function sameJson(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const ka = Object.keys(a);
  if (ka.length !== Object.keys(b).length) return false;
  for (const k of ka) {
    if (!Object.hasOwn(b, k)) return false;
    const va = Object.getOwnPropertyDescriptor(a, k)?.value;
    const vb = Object.getOwnPropertyDescriptor(b, k)?.value;
    if (!sameJson(va, vb)) return false;
  }
  return true;
}

/**
 * Whether two bundles hold the same content: true exactly when their
 * `bundleContentHash`es are equal (barring a SHA-256 collision), without
 * serialising and digesting both, which costs more than the save itself.
 */
export function sameBundleContent(a: UniverseBundle, b: UniverseBundle): boolean {
  return sameJson(contentOf(a), contentOf(b));
}

export async function bundleContentHash(bundle: UniverseBundle): Promise<string> {
  const bytes = new TextEncoder().encode(canonicalJson(contentOf(bundle)));
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

export interface DuplicateMember {
  id: string;
  name: string;
  updatedAt: number;
  isActive: boolean;
}

export interface DuplicateGroup {
  hash: string;
  members: DuplicateMember[];
}

async function groupByHash(records: UniverseRecord[]): Promise<Map<string, UniverseRecord[]>> {
  const groups = new Map<string, UniverseRecord[]>();
  for (const r of records) {
    const hash = await bundleContentHash(r.bundle);
    groups.set(hash, [...(groups.get(hash) ?? []), r]);
  }
  return groups;
}

export async function findDuplicateUniverses(): Promise<DuplicateGroup[]> {
  const active = getActiveUniverseId();
  const groups = await groupByHash(await listUniverses());
  const out: DuplicateGroup[] = [];
  for (const [hash, members] of groups) {
    if (members.length < 2) continue;
    out.push({
      hash,
      members: [...members]
        .sort((a, b) => b.updatedAt - a.updatedAt)
        .map((r) => ({ id: r.id, name: r.name, updatedAt: r.updatedAt, isActive: r.id === active })),
    });
  }
  return out;
}

export interface DedupeResult {
  deleted: number;
  skippedActive: string[];
  sweep: SweepCounts;
}

/** Keeps one universe per named duplicate group (plan: hash → id to keep). */
export async function dedupeUniverses(plan: Record<string, string>): Promise<DedupeResult> {
  const groups = await groupByHash(await listUniverses());
  for (const [hash, keeper] of Object.entries(plan)) {
    const members = groups.get(hash) ?? [];
    if (members.length < 2 || !members.some((m) => m.id === keeper)) {
      throw new Error(
        `dedupeUniverses: keeper ${keeper} is not a member of its duplicate group — refusing the whole plan; nothing was deleted.`,
      );
    }
  }
  const active = getActiveUniverseId();
  let deleted = 0;
  const skippedActive: string[] = [];
  for (const [hash, keeper] of Object.entries(plan)) {
    for (const m of groups.get(hash) ?? []) {
      if (m.id === keeper) continue;
      if (m.id === active) {
        skippedActive.push(m.id);
        continue;
      }
      await deleteUniverse(m.id);
      deleted++;
    }
  }
  const sweep = await sweepOrphanedContent();
  return { deleted, skippedActive, sweep };
}

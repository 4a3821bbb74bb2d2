// When compaction runs: every 30 days, or sooner when storage use has grown
// well past what the last compaction left (at most one try a day). Time
// stamps lying in the future count as missing, and the installation-wide
// last compaction counts too, so switching universes never stops it for good.

import { kvGet, kvRemove, kvSet } from '../facilities/kv';
import {
  KEY_COMPACT_SKIP_ONCE,
  KEY_STORAGE_BLOAT_ATTEMPT,
  KEY_STORAGE_COMPACTED_V1,
  KEY_STORAGE_COMPACT_BASELINE,
  KEY_STORAGE_COMPACT_GLOBAL_TS,
  KEY_STORAGE_COMPACT_TS,
} from '../keys';
import { sweepOrphanedContent } from '../sweep/sweep';
import { compactStorage, type CompactionDeps } from './compaction';
import { safetyHost } from './safetyHost';

export const DAY_MS = 24 * 60 * 60 * 1000;
export const CADENCE_MS = 30 * DAY_MS;
export const BLOAT_MIN_GROWTH = 104_857_600;
export const BLOAT_NO_BASELINE = 314_572_800;

/** A stored time, or null when missing, not a number or in the future. */
export function readTs(key: string, now: number): number | null {
  const text = kvGet(key);
  if (text === null || text.trim() === '') return null;
  const n = Number(text);
  return Number.isFinite(n) && n <= now ? n : null;
}

/** The newer of this universe's and the installation's last compaction. */
export function lastCompaction(now: number): number | null {
  const own = readTs(KEY_STORAGE_COMPACT_TS, now);
  const global = readTs(KEY_STORAGE_COMPACT_GLOBAL_TS, now);
  if (own === null) return global;
  return global === null ? own : Math.max(own, global);
}

export function isStorageBloated(usage: number | null, now: number): boolean {
  try {
    if (usage === null) return false;
    const last = Math.max(lastCompaction(now) ?? 0, readTs(KEY_STORAGE_BLOAT_ATTEMPT, now) ?? 0);
    if (now - last < DAY_MS) return false;
    const baselineText = kvGet(KEY_STORAGE_COMPACT_BASELINE);
    const baseline = baselineText === null || baselineText.trim() === '' ? NaN : Number(baselineText);
    if (Number.isFinite(baseline)) return usage - baseline >= Math.max(BLOAT_MIN_GROWTH, baseline * 0.5);
    return usage >= BLOAT_NO_BASELINE;
  } catch {
    return false;
  }
}

export function isBootCompactionDue(now: number, usage: number | null): boolean {
  // Without a host there is no backup, and no compaction runs at all.
  if (!safetyHost().isHost()) return false;
  try {
    if (kvGet(KEY_COMPACT_SKIP_ONCE) !== null) return false;
    if (isStorageBloated(usage, now)) return true;
    const last = lastCompaction(now);
    if (last !== null) return now - last >= CADENCE_MS;
    return kvGet(KEY_STORAGE_COMPACTED_V1) === null;
  } catch {
    return true;
  }
}

function setQuietly(key: string, value: string): void {
  try {
    kvSet(key, value);
  } catch (err) {
    console.warn(`[universes] could not store ${key}:`, err);
  }
}

export async function compactStorageOnceOnBoot(
  usage: number | null,
  deps: CompactionDeps & { now?: () => number } = {},
): Promise<void> {
  const now = deps.now ?? Date.now;
  const bloated = isStorageBloated(usage, now());
  if (bloated) setQuietly(KEY_STORAGE_BLOAT_ATTEMPT, String(now()));
  if (kvGet(KEY_COMPACT_SKIP_ONCE) !== null) {
    try {
      kvRemove(KEY_COMPACT_SKIP_ONCE);
    } catch {
      /* removed or not, it is read again next start */
    }
    console.info('[universes] boot compaction skipped by user; will retry next boot.');
    return;
  }
  if (!(deps.host ?? safetyHost()).isHost()) return;
  const last = lastCompaction(now());
  if (last !== null) {
    if (now() - last < CADENCE_MS && !bloated) return;
  } else if (!bloated && kvGet(KEY_STORAGE_COMPACTED_V1) !== null) {
    setQuietly(KEY_STORAGE_COMPACT_TS, String(now()));
    return;
  }
  try {
    await sweepOrphanedContent();
  } catch (err) {
    console.warn('[universes] boot maintenance: orphan sweep failed:', err);
  }
  try {
    const { afterBytes } = await compactStorage(deps);
    const done = String(now());
    setQuietly(KEY_STORAGE_COMPACT_TS, done);
    setQuietly(KEY_STORAGE_COMPACT_GLOBAL_TS, done);
    if (afterBytes > 0) setQuietly(KEY_STORAGE_COMPACT_BASELINE, String(afterBytes));
    console.info(`[universes] boot compaction complete (${bloated ? 'dead-space trigger' : '30-day cadence'}).`);
  } catch (err) {
    console.warn('[universes] boot compaction skipped (will retry next boot):', err);
  }
}

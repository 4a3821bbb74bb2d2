import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  KEY_COMPACT_SKIP_ONCE,
  KEY_STORAGE_BLOAT_ATTEMPT,
  KEY_STORAGE_COMPACTED_V1,
  KEY_STORAGE_COMPACT_BASELINE,
  KEY_STORAGE_COMPACT_GLOBAL_TS,
  KEY_STORAGE_COMPACT_TS,
} from '../keys';
import { compactStorageOnceOnBoot, DAY_MS, isBootCompactionDue, isStorageBloated } from './cadence';
import { setSafetyHost } from './safetyHost';
import { memHost } from './testing';

const MiB = 1024 * 1024;
const NOW = Date.UTC(2026, 8, 21, 12);

beforeEach(() => {
  localStorage.clear();
  setSafetyHost(memHost());
});
afterEach(() => {
  setSafetyHost(null);
  vi.restoreAllMocks();
});

function set(keys: Record<string, number | string>): void {
  for (const [k, v] of Object.entries(keys)) localStorage.setItem(k, String(v));
}

describe('dead space', () => {
  it.each([
    ['350 MiB, no baseline', 350 * MiB, {}, true],
    ['250 MiB, no baseline', 250 * MiB, {}, false],
    ['150 MiB over a 250 MiB baseline', 400 * MiB, { [KEY_STORAGE_COMPACT_BASELINE]: 250 * MiB }, true],
    ['90 MiB over a 100 MiB baseline', 190 * MiB, { [KEY_STORAGE_COMPACT_BASELINE]: 100 * MiB }, false],
    ['350 MiB, compacted within a day', 350 * MiB, { [KEY_STORAGE_COMPACT_TS]: NOW - DAY_MS / 2 }, false],
    ['350 MiB, tried within a day', 350 * MiB, { [KEY_STORAGE_BLOAT_ATTEMPT]: NOW - 1000 }, false],
    ['350 MiB, another universe compacted within a day', 350 * MiB, { [KEY_STORAGE_COMPACT_GLOBAL_TS]: NOW - 1000 }, false],
    ['350 MiB, an attempt stamped in the future', 350 * MiB, { [KEY_STORAGE_BLOAT_ATTEMPT]: NOW + 365 * DAY_MS }, true],
  ])('%s → %s', (_what, usage, keys, bloated) => {
    set({ [KEY_STORAGE_COMPACT_TS]: NOW - 2 * DAY_MS, ...keys });
    expect(isStorageBloated(usage, NOW)).toBe(bloated);
  });

  it('unknown usage is never dead space', () => {
    expect(isStorageBloated(null, NOW)).toBe(false);
  });
});

describe('due test', () => {
  it.each([
    ['never compacted', {}, true],
    ['compacted 31 days ago', { [KEY_STORAGE_COMPACT_TS]: NOW - 31 * DAY_MS }, true],
    ['compacted 29 days ago', { [KEY_STORAGE_COMPACT_TS]: NOW - 29 * DAY_MS }, false],
    ['old own stamp, recent global one', { [KEY_STORAGE_COMPACT_TS]: NOW - 90 * DAY_MS, [KEY_STORAGE_COMPACT_GLOBAL_TS]: NOW - DAY_MS }, false],
    ['own stamp in the future', { [KEY_STORAGE_COMPACT_TS]: NOW + 10 * DAY_MS }, true],
    ['only the legacy flag', { [KEY_STORAGE_COMPACTED_V1]: '1' }, false],
    ['skip asked for', { [KEY_COMPACT_SKIP_ONCE]: '1' }, false],
  ])('%s → %s', (_what, keys, due) => {
    set(keys);
    expect(isBootCompactionDue(NOW, 10 * MiB)).toBe(due);
  });

  it('is never due without a host (no backup is possible there)', () => {
    const h = memHost();
    h.inHost = false;
    setSafetyHost(h);
    expect(isBootCompactionDue(NOW, 900 * MiB)).toBe(false);
  });
});

describe('boot compaction', () => {
  const compaction = () => vi.fn(async () => {});

  it('skips exactly once when asked, even when due, and removes the request', async () => {
    set({ [KEY_COMPACT_SKIP_ONCE]: '1' });
    vi.spyOn(console, 'info').mockImplementation(() => {});
    const rebuild = compaction();
    await compactStorageOnceOnBoot(null, { rebuildUniverses: rebuild, rebuildBlobs: rebuild, now: () => NOW });
    expect(rebuild).not.toHaveBeenCalled();
    expect(localStorage.getItem(KEY_COMPACT_SKIP_ONCE)).toBeNull();
    expect(localStorage.getItem(KEY_STORAGE_COMPACT_TS)).toBeNull();
  });

  it('with only the legacy flag and no dead space, records the time and compacts nothing', async () => {
    set({ [KEY_STORAGE_COMPACTED_V1]: '1' });
    const rebuild = compaction();
    await compactStorageOnceOnBoot(10 * MiB, { rebuildUniverses: rebuild, rebuildBlobs: rebuild, now: () => NOW });
    expect(rebuild).not.toHaveBeenCalled();
    expect(localStorage.getItem(KEY_STORAGE_COMPACT_TS)).toBe(String(NOW));
  });
});

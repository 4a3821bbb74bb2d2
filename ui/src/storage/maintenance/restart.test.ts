// A compaction cut short right after it deleted the universe database: the
// next start puts every universe back before anything reads the list, so no
// universe vanishes and no fresh one is made in their place.

import { afterEach, expect, it, vi } from 'vitest';
import { deleteDatabase } from '../facilities/idb';
import { DB_UNIVERSES, KEY_COMPACT_SKIP_ONCE } from '../keys';
import { captureStorage } from '../testing/snapshot';
import { bundleWithCards, freshWorld } from '../universes/testing';
import type { UniverseRecord } from '../universes/types';
import { memHost } from './testing';

afterEach(() => vi.restoreAllMocks());

const A = 'aaaaaaaaaaaaaaaa';
const B = 'bbbbbbbbbbbbbbbb';

it('a rebuild killed after the delete, then "skip and restart": the next start restores every universe and says so', async () => {
  for (const level of ['log', 'info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
  const w = await freshWorld();
  const a = await w.registry.createUniverseFromBundle('Here', bundleWithCards('a', ['a1']), A);
  await (await import('../bundle/unpack')).unpackBundle(a.bundle);
  w.registry.setActiveUniverseId(A);
  w.windowContext.setWindowUniverseId(A);
  await w.registry.createUniverseFromBundle('There', bundleWithCards('b', ['b1']), B);
  const before = (await captureStorage()).databases[DB_UNIVERSES];
  const host = memHost();

  const compaction = await import('./compaction');
  const db = await import('../universes/db');
  const killed = async (_records: readonly UniverseRecord[]) => {
    await db.closeUniversesDb();
    await deleteDatabase(DB_UNIVERSES);
    throw new Error('killed');
  };
  await expect(compaction.compactDatabases({ host, rebuildUniverses: killed })).rejects.toThrow('killed');
  expect(await db.dbGetAll()).toEqual([]);
  await db.closeUniversesDb();
  localStorage.setItem(KEY_COMPACT_SKIP_ONCE, '1');

  // The next start: fresh modules over the same storage.
  vi.resetModules();
  const alert = vi.fn();
  (await import('../universes/windowContext')).setWindowActions({ alert, confirm: () => true, reload: () => {} });
  (await import('./safetyHost')).setSafetyHost(host);
  const { startMainWindow } = await import('../boot/mainStartup');
  let shown: UniverseRecord | null = null;
  await startMainWindow({
    inHost: () => true,
    relaunch: async () => {},
    ensureSafetyCopiesDir: async () => null,
    startTodayChannel: () => {},
    showMainWindow: (u) => {
      shown = u;
    },
  });
  expect(shown).toMatchObject({ id: A, name: 'Here' });
  expect((await captureStorage()).databases[DB_UNIVERSES]).toEqual(before);
  expect(alert).toHaveBeenCalledWith(expect.stringContaining('2 item(s) were restored'));
  expect(localStorage.getItem(KEY_COMPACT_SKIP_ONCE)).toBeNull();
});

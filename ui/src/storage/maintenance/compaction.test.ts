// Compaction against storage that fails: the backup and marker come first,
// a rebuild cut short at any write is put back at the next start, and a blob
// only another window wrote survives.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { deleteDatabase } from '../facilities/idb';
import { DB_BLOBS, DB_UNIVERSES, KEY_COMPACTION_REBUILD } from '../keys';
import { eachFault, kvUsedChars, limitKvSpace, type FaultKind } from '../testing/faults';
import { captureStorage, type StorageSnapshot } from '../testing/snapshot';
import { bundleWithCards, freshWorld } from '../universes/testing';
import type { UniverseRecord } from '../universes/types';
import { FOLDER, memHost, type MemHost } from './testing';

const A = 'aaaaaaaaaaaaaaaa';
const B = 'bbbbbbbbbbbbbbbb';
const C = 'aaaaaabbbbbbbbbb';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** Writes a drawing the way a drafting window does: straight into the database, unseen by this window's cache. */
async function otherWindowWritesBlob(id: string, svg: string): Promise<void> {
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const req = indexedDB.open(DB_BLOBS);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction('cardSvgs', 'readwrite');
    tx.objectStore('cardSvgs').put(svg, id);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

async function scene() {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const w = await freshWorld();
  const a = await w.registry.createUniverseFromBundle('Ideas', bundleWithCards('a', ['a1']), A);
  const { unpackBundle } = await import('../bundle/unpack');
  await unpackBundle(a.bundle);
  w.registry.setActiveUniverseId(A);
  w.windowContext.setWindowUniverseId(A);
  await w.registry.createUniverseFromBundle('Ideas', bundleWithCards('b', ['b1']), B);
  await w.registry.createUniverseFromBundle('Ideas', bundleWithCards('c', ['c1']), C);
  await otherWindowWritesBlob('drafted', '<svg>drafted elsewhere</svg>');
  const host = memHost();
  const compaction = await import('./compaction');
  const marker = await import('./marker');
  const rebuild = await import('./rebuild');
  const before = await captureStorage();
  return { w, host, compaction, marker, rebuild, before, warn };
}

const stored = (s: StorageSnapshot) => ({ universes: s.databases[DB_UNIVERSES], blobs: s.databases[DB_BLOBS] });

function killedAfterDelete(name: string) {
  return async () => {
    if (name === DB_UNIVERSES) await (await import('../universes/db')).closeUniversesDb();
    else (await import('../blobStore')).blobStore.close();
    await deleteDatabase(name);
    throw new Error('killed');
  };
}

function preCompactionFolders(host: MemHost): string[] {
  return host.namesIn(FOLDER).filter((n) => n.startsWith('pre-compaction-'));
}

describe('compaction', () => {
  it('keeps every record and a blob only another window wrote, then removes its backup', async () => {
    const s = await scene();
    let backupSeen: string[] = [];
    await s.compaction.compactDatabases({
      host: s.host,
      rebuildUniverses: async (records: readonly UniverseRecord[]) => {
        backupSeen = s.host.namesIn(`${FOLDER}/${preCompactionFolders(s.host)[0]}`).sort();
        expect(localStorage.getItem(KEY_COMPACTION_REBUILD)).not.toBeNull();
        await s.rebuild.rebuildUniversesDb(records);
      },
    });
    expect(backupSeen).toEqual(['Ideas-aaaaaa.verse', 'Ideas-bbbbbb.verse', 'Ideas-live.verse', 'Ideas.verse']);
    expect(stored(await captureStorage())).toEqual(stored(s.before));
    expect(stored(s.before).blobs?.cardSvgs?.drafted).toBe('<svg>drafted elsewhere</svg>');
    expect(preCompactionFolders(s.host)).toEqual([]);
    expect(localStorage.getItem(KEY_COMPACTION_REBUILD)).toBeNull();
  });

  it('a rebuild failing once is retried; the backup and marker stay, and the next start finds nothing to restore', async () => {
    const s = await scene();
    let calls = 0;
    const run = s.compaction.compactDatabases({
      host: s.host,
      rebuildUniverses: async (records: readonly UniverseRecord[]) => {
        if (++calls === 1) return killedAfterDelete(DB_UNIVERSES)();
        await s.rebuild.rebuildUniversesDb(records);
      },
    });
    await expect(run).rejects.toThrow(/^compaction rebuild failed mid-write \(universes were restored automatically; backup retained at .*pre-compaction-.*\): killed$/);
    expect(preCompactionFolders(s.host)).toHaveLength(1);
    expect(await s.marker.restoreInterruptedRebuild(s.host)).toBe(0);
    expect(s.w.dialogs.alert).not.toHaveBeenCalled();
    expect(localStorage.getItem(KEY_COMPACTION_REBUILD)).toBeNull();
    expect(stored(await captureStorage())).toEqual(stored(s.before));
  });

  it.each([DB_UNIVERSES, DB_BLOBS])('a run killed twice right after deleting %s loses nothing: the next start restores it and says so', async (db) => {
    const s = await scene();
    const kill = killedAfterDelete(db);
    const run = s.compaction.compactDatabases({
      host: s.host,
      ...(db === DB_UNIVERSES ? { rebuildUniverses: kill } : { rebuildBlobs: kill }),
    });
    await expect(run).rejects.toThrow(/compaction rebuild failed AND the automatic restore failed \(killed\) — restore manually from the backup at /);
    expect(await s.marker.restoreInterruptedRebuild(s.host)).toBeGreaterThan(0);
    expect(s.w.dialogs.alert).toHaveBeenCalledWith(expect.stringContaining('nothing was lost'));
    expect(stored(await captureStorage())).toEqual(stored(s.before));
    expect(localStorage.getItem(KEY_COMPACTION_REBUILD)).toBeNull();
  });

  it('a finished compaction whose marker removal never reached the disk is cleared at the next start without an alert', async () => {
    const s = await scene();
    let marker: string | null = null;
    await s.compaction.compactDatabases({
      host: s.host,
      rebuildBlobs: async (snapshot) => {
        marker = localStorage.getItem(KEY_COMPACTION_REBUILD);
        await (await import('../blobStore')).blobStore.rebuildFrom(snapshot);
      },
    });
    expect(preCompactionFolders(s.host)).toEqual([]);
    // The app stopped before the store's removal of the marker was written out.
    localStorage.setItem(KEY_COMPACTION_REBUILD, marker as unknown as string);
    expect(await s.marker.restoreInterruptedRebuild(s.host)).toBe(0);
    expect(s.w.dialogs.alert).not.toHaveBeenCalled();
    expect(localStorage.getItem(KEY_COMPACTION_REBUILD)).toBeNull();
    expect(stored(await captureStorage())).toEqual(stored(s.before));
  });

  it('a marker whose backup is gone while a universe is still missing keeps warning and keeps the marker', async () => {
    const s = await scene();
    const run = s.compaction.compactDatabases({ host: s.host, rebuildUniverses: killedAfterDelete(DB_UNIVERSES) });
    await expect(run).rejects.toThrow(/automatic restore failed/);
    for (const f of preCompactionFolders(s.host)) await s.host.removeFolder(`${FOLDER}/${f}`);
    expect(await s.marker.restoreInterruptedRebuild(s.host)).toBe(0);
    expect(s.w.dialogs.alert).toHaveBeenCalledWith(expect.stringContaining('could not restore everything automatically'));
    expect(localStorage.getItem(KEY_COMPACTION_REBUILD)).not.toBeNull();
  });

  it('never deletes without a backup: each failing backup write, no host, or no room for the marker changes nothing', async () => {
    const cases: Array<[string, (h: MemHost) => (() => void) | void, RegExp]> = [
      ...[1, 2, 3, 4].map((k): [string, (h: MemHost) => void, RegExp] => [`write ${k}`, (h) => void (h.failWriteAt = k), /pre-compaction safety copies could not be written/]),
      ['no host', (h) => void (h.inHost = false), /compaction skipped, nothing was changed/],
      ['no folder', (h) => void (h.noFolder = true), /pre-compaction safety copies could not be written/],
      ['key-value store full', () => limitKvSpace(kvUsedChars()), /pre-compaction safety copies could not be written/],
    ];
    for (const [what, arrange, message] of cases) {
      const s = await scene();
      const undo = arrange(s.host);
      await expect(s.compaction.compactDatabases({ host: s.host }), what).rejects.toThrow(message);
      if (undo) undo();
      expect(stored(await captureStorage()), what).toEqual(stored(s.before));
      expect(localStorage.getItem(KEY_COMPACTION_REBUILD), what).toBeNull();
    }
  });

  it.each<FaultKind>(['idb-put', 'idb-commit'])('storage failing at each %s of a compaction: after the next start every record and blob is as before', async (kind) => {
    const runs = await eachFault(kind, async (fault) => {
      const s = await scene();
      fault.arm();
      await s.compaction.compactDatabases({ host: s.host }).catch(() => {});
      fault.disarm();
      await s.marker.restoreInterruptedRebuild(s.host);
      expect(stored(await captureStorage())).toEqual(stored(s.before));
      expect(localStorage.getItem(KEY_COMPACTION_REBUILD)).toBeNull();
    });
    expect(runs).toBeGreaterThan(0);
  });

  it('a due boot compaction sweeps, compacts and records its time for this universe and for the installation', async () => {
    const s = await scene();
    const cadence = await import('./cadence');
    await cadence.compactStorageOnceOnBoot(null, { host: s.host, now: () => 1_000_000 });
    expect(localStorage.getItem('lum-storage-compact-ts')).toBe('1000000');
    expect(localStorage.getItem('lum-storage-compact-global-ts')).toBe('1000000');
    expect(stored(await captureStorage()).universes).toEqual(stored(s.before).universes);
    expect(s.warn).not.toHaveBeenCalledWith(expect.stringContaining('boot compaction skipped'), expect.anything());
  });
});

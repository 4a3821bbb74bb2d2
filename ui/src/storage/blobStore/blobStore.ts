// The blob store: card drawing snapshots, whiteboard scenes and icon photos of
// the live universe. Every read is served from an in-memory copy; writes update
// that copy at once and reach the database in the background.

import { deleteDatabase, requestToPromise } from '../facilities/idb';
import { kvGet, kvRemove } from '../facilities/kv';
import { DB_BLOBS, EVENT_IDB_DELETE_BLOCKED, legacyCardSvgKey, legacyIconPhotoKey } from '../keys';
import { reportStorageError } from '../storageError';
import { loadLegacyBlobs, migrateLegacyBlobs } from './migrate';
import { createSharedDatabase, storeNames, type SharedDatabase } from './sharedOpen';
import { deleteUnreferenced, readAllEntries, replaceEntries, settle } from './txn';

export const BLOB_DB_VERSION = 3;
export const BLOB_KINDS = ['cardSvgs', 'cardScenes', 'iconPhotos'] as const;
export type BlobKind = (typeof BLOB_KINDS)[number];

/** The three maps as plain records, id → text. */
export interface BlobSnapshot {
  cardSvgs: Record<string, string>;
  iconPhotos: Record<string, string>;
  cardScenes: Record<string, string>;
}

/** Incoming blobs for a restore; a missing member reads as empty. */
export type BlobRecords = Partial<Record<BlobKind, Readonly<Record<string, unknown>>>>;

export interface OrphanedBlobCounts {
  svgsRemoved: number;
  scenesRemoved: number;
  photosRemoved: number;
}

const LOG_NAME: Record<BlobKind, string> = { cardSvgs: 'cardSvg', cardScenes: 'cardScene', iconPhotos: 'iconPhoto' };

function asText(value: unknown): string {
  return typeof value === 'string' ? value : String(value);
}

function toMap(records: Readonly<Record<string, unknown>> | undefined): Map<string, string> {
  const map = new Map<string, string>();
  if (records) for (const [id, value] of Object.entries(records)) map.set(id, asText(value));
  return map;
}

export type BlobStore = ReturnType<typeof createBlobStore>;

export function createBlobStore() {
  const cache: Record<BlobKind, Map<string, string>> = {
    cardSvgs: new Map(),
    cardScenes: new Map(),
    iconPhotos: new Map(),
  };
  let ready = false;
  let initRun: Promise<void> | null = null;
  let signalReady: () => void = () => {};
  const readyPromise = new Promise<void>((resolve) => {
    signalReady = resolve;
  });

  const db: SharedDatabase = createSharedDatabase({
    name: DB_BLOBS,
    version: BLOB_DB_VERSION,
    stores: BLOB_KINDS,
    onUpgrade(oldVersion, newVersion, existing) {
      console.log(
        `[blobStore] onupgradeneeded: oldVersion=${oldVersion}, newVersion=${String(newVersion)}, existing stores: ` +
          (existing.length ? existing.join(',') : '(none)'),
      );
    },
    onCreated(store) {
      console.log(`[blobStore] created store ${store}`);
    },
    onOpened(d) {
      console.log(`[blobStore] opened DB v${d.version}, stores: ${storeNames(d).join(', ')}`);
    },
    onMissing(missing) {
      console.warn(`[blobStore] DB is missing stores after open: ${missing.join(', ')}. Deleting and recreating.`);
    },
    onBlocked() {
      console.warn('[blobStore] upgrade BLOCKED — another tab has the DB open. Close other tabs of this app and reload.');
    },
  });

  async function loadAll(): Promise<void> {
    const d = await db.get();
    const tx = d.transaction([...BLOB_KINDS], 'readonly');
    const s = settle(tx, { failed: 'blobStore load failed', aborted: 'blobStore load aborted' });
    const loaded: Record<BlobKind, Map<string, unknown>> = {
      cardSvgs: new Map(),
      cardScenes: new Map(),
      iconPhotos: new Map(),
    };
    for (const kind of BLOB_KINDS) readAllEntries(tx.objectStore(kind), loaded[kind], s.fail);
    await s.done;
    for (const kind of BLOB_KINDS) {
      cache[kind].clear();
      for (const [id, value] of loaded[kind]) cache[kind].set(id, asText(value));
    }
    console.log(
      `[blobStore] loaded from IDB — cardSvgs: ${cache.cardSvgs.size}, iconPhotos: ${cache.iconPhotos.size}, cardScenes: ${cache.cardScenes.size}`,
    );
  }

  async function putOne(kind: BlobKind, id: string, value: string): Promise<void> {
    const d = await db.get();
    const tx = d.transaction(kind, 'readwrite');
    const s = settle(tx, { failed: `blobStore ${kind} write failed`, aborted: `blobStore ${kind} write aborted` });
    try {
      tx.objectStore(kind).put(value, id);
    } catch (err) {
      s.fail(err);
    }
    await s.done;
  }

  async function deleteOne(kind: BlobKind, id: string): Promise<void> {
    const d = await db.get();
    const tx = d.transaction(kind, 'readwrite');
    const s = settle(tx, { failed: `blobStore ${kind} delete failed`, aborted: `blobStore ${kind} delete aborted` });
    try {
      tx.objectStore(kind).delete(id);
    } catch (err) {
      s.fail(err);
    }
    await s.done;
  }

  /** Cache first, then the database; a failure is reported, never thrown. */
  async function write(kind: BlobKind, id: string, value: string): Promise<void> {
    cache[kind].set(id, value);
    try {
      await putOne(kind, id, value);
    } catch (err) {
      console.warn(`[blobStore] failed to persist ${LOG_NAME[kind]} ${id}:`, err);
      reportStorageError('blob', err);
    }
  }

  async function remove(kind: BlobKind, id: string): Promise<void> {
    cache[kind].delete(id);
    try {
      await deleteOne(kind, id);
    } catch (err) {
      console.warn(`[blobStore] failed to delete ${LOG_NAME[kind]} ${id}:`, err);
    }
  }

  function snapshotAllBlobs(): BlobSnapshot {
    return {
      cardSvgs: Object.fromEntries(cache.cardSvgs),
      iconPhotos: Object.fromEntries(cache.iconPhotos),
      cardScenes: Object.fromEntries(cache.cardScenes),
    };
  }

  async function restoreAllBlobs(blobs: BlobRecords, keep?: ReadonlySet<string> | null): Promise<void> {
    const incoming: Record<BlobKind, Map<string, string>> = {
      cardSvgs: toMap(blobs.cardSvgs),
      cardScenes: toMap(blobs.cardScenes),
      iconPhotos: toMap(blobs.iconPhotos),
    };
    const keepSet = keep && keep.size > 0 ? keep : null;
    const kept: Record<'cardSvgs' | 'cardScenes', Map<string, unknown>> = { cardSvgs: new Map(), cardScenes: new Map() };
    const d = await db.get();
    const tx = d.transaction([...BLOB_KINDS], 'readwrite');
    const s = settle(tx, { failed: 'restoreAllBlobs: transaction failed', aborted: 'restoreAllBlobs: transaction aborted' });
    try {
      // The keep set never applies to photos.
      replaceEntries(tx.objectStore('iconPhotos'), incoming.iconPhotos, null, new Map(), s.fail, () => {});
      // Scenes are walked only once the drawings' walk has finished.
      replaceEntries(tx.objectStore('cardSvgs'), incoming.cardSvgs, keepSet, kept.cardSvgs, s.fail, () =>
        replaceEntries(tx.objectStore('cardScenes'), incoming.cardScenes, keepSet, kept.cardScenes, s.fail, () => {}),
      );
    } catch (err) {
      s.fail(err);
    }
    await s.done;
    for (const kind of BLOB_KINDS) {
      cache[kind] = incoming[kind];
    }
    for (const [id, value] of kept.cardSvgs) cache.cardSvgs.set(id, asText(value));
    for (const [id, value] of kept.cardScenes) cache.cardScenes.set(id, asText(value));
  }

  /**
   * Everything the database holds merged with this window's cache (what
   * another window wrote is in the database only; a write of this window
   * that failed is in the cache only). Stored values win.
   */
  async function storedAndCached(): Promise<BlobSnapshot> {
    const d = await db.get();
    const tx = d.transaction([...BLOB_KINDS], 'readonly');
    const s = settle(tx, { failed: 'blobStore read failed', aborted: 'blobStore read aborted' });
    const stored: Record<BlobKind, Map<string, unknown>> = { cardSvgs: new Map(), cardScenes: new Map(), iconPhotos: new Map() };
    for (const kind of BLOB_KINDS) readAllEntries(tx.objectStore(kind), stored[kind], s.fail);
    await s.done;
    const merged = snapshotAllBlobs();
    for (const kind of BLOB_KINDS) {
      // Defined, not assigned: an id such as `__proto__` stays an ordinary entry.
      for (const [id, value] of stored[kind]) {
        Object.defineProperty(merged[kind], id, { value: asText(value), enumerable: true, writable: true, configurable: true });
      }
    }
    return merged;
  }

  /** Deletes the database and writes `snapshot` into a fresh one (dead space is given back). */
  async function rebuildFrom(snapshot: BlobSnapshot): Promise<void> {
    db.close();
    await deleteDatabase(DB_BLOBS, {
      blocked() {
        try {
          window.dispatchEvent(new CustomEvent(EVENT_IDB_DELETE_BLOCKED, { detail: DB_BLOBS }));
        } catch {
          /* no window to tell; keep waiting */
        }
      },
    });
    await restoreAllBlobs(snapshot, null);
  }

  /** Ids the database holds per kind, read past the cache. */
  async function storedIds(): Promise<Record<BlobKind, Set<string>>> {
    const d = await db.get();
    const tx = d.transaction([...BLOB_KINDS], 'readonly');
    const out: Record<BlobKind, Set<string>> = { cardSvgs: new Set(), cardScenes: new Set(), iconPhotos: new Set() };
    await Promise.all(
      BLOB_KINDS.map(async (kind) => {
        const keys = await requestToPromise(tx.objectStore(kind).getAllKeys());
        for (const k of keys) out[kind].add(String(k));
      }),
    );
    return out;
  }

  /** Puts entries the database is missing, leaving present ones alone. */
  async function putMissing(blobs: BlobRecords): Promise<number> {
    const have = await storedIds();
    let added = 0;
    for (const kind of BLOB_KINDS) {
      for (const [id, value] of Object.entries(blobs[kind] ?? {})) {
        if (have[kind].has(id)) continue;
        await putOne(kind, id, asText(value));
        cache[kind].set(id, asText(value));
        added++;
      }
    }
    return added;
  }

  /** Rebuilds the database from what it holds plus this window's cache. */
  async function compactBlobStore(): Promise<void> {
    await rebuildFrom(await storedAndCached());
  }

  return {
    /** Start-up load, once per window; later calls share the first run. */
    init(): Promise<void> {
      if (!initRun) {
        initRun = (async () => {
          try {
            await loadAll();
            await migrateLegacyBlobs({
              has: (kind, id) => cache[kind].has(id),
              put: async (kind, id, value) => {
                await putOne(kind, id, value);
                cache[kind].set(id, value);
              },
            });
          } catch (err) {
            console.warn('[blobStore] init failed — falling back to localStorage reads:', err);
            for (const { kind, id, value } of loadLegacyBlobs()) cache[kind].set(id, value);
          }
          ready = true;
          signalReady();
        })();
      }
      return initRun;
    },
    /** Settles once the start-up load has finished, successfully or not. */
    ready: readyPromise,
    isReady: () => ready,

    getCardSvg: (cardId: string): string | undefined => cache.cardSvgs.get(cardId),
    getCardScene: (cardId: string): string | undefined => cache.cardScenes.get(cardId),
    getIconPhotoBlob: (iconId: string): string | undefined => cache.iconPhotos.get(iconId),
    getCardSvgWithLegacyFallback(cardId: string): string | undefined {
      return cache.cardSvgs.get(cardId) ?? kvGet(legacyCardSvgKey(cardId)) ?? undefined;
    },
    getIconPhotoWithLegacyFallback(iconId: string): string | undefined {
      return cache.iconPhotos.get(iconId) ?? kvGet(legacyIconPhotoKey(iconId)) ?? undefined;
    },

    setCardSvg: (cardId: string, svg: string): Promise<void> => write('cardSvgs', cardId, svg),
    setCardScene: (cardId: string, scene: string): Promise<void> => write('cardScenes', cardId, scene),
    setIconPhotoBlob(iconId: string, dataUrl: string): void {
      void write('iconPhotos', iconId, dataUrl);
    },
    deleteCardSvg: (cardId: string): Promise<void> => remove('cardSvgs', cardId),
    deleteCardScene: (cardId: string): Promise<void> => remove('cardScenes', cardId),
    deleteIconPhotoBlob: (iconId: string): Promise<void> => remove('iconPhotos', iconId),
    deleteIconPhotoWithLegacy(iconId: string): Promise<void> {
      kvRemove(legacyIconPhotoKey(iconId));
      return remove('iconPhotos', iconId);
    },

    /** Re-reads a card's drawing and scene written by another window. */
    async refreshCardBlobs(cardId: string): Promise<boolean> {
      try {
        const d = await db.get();
        const tx = d.transaction(['cardSvgs', 'cardScenes'], 'readonly');
        const [svg, scene] = await Promise.all([
          requestToPromise(tx.objectStore('cardSvgs').get(cardId)),
          requestToPromise(tx.objectStore('cardScenes').get(cardId)),
        ]);
        if (svg !== undefined) cache.cardSvgs.set(cardId, asText(svg));
        if (scene !== undefined) cache.cardScenes.set(cardId, asText(scene));
        return svg !== undefined || scene !== undefined;
      } catch (err) {
        console.warn(`[blobStore] refreshCardBlobs(${cardId}) failed:`, err);
        return false;
      }
    },

    /** Reads what the database holds for `cardIds`, leaving the cache alone. */
    async readStoredCardBlobs(cardIds: Iterable<string>): Promise<Pick<BlobSnapshot, 'cardSvgs' | 'cardScenes'>> {
      const ids = [...cardIds];
      const out = { cardSvgs: {} as Record<string, string>, cardScenes: {} as Record<string, string> };
      if (ids.length === 0) return out;
      const d = await db.get();
      const tx = d.transaction(['cardSvgs', 'cardScenes'], 'readonly');
      await Promise.all(
        ids.flatMap((id) =>
          (['cardSvgs', 'cardScenes'] as const).map(async (kind) => {
            const value = await requestToPromise(tx.objectStore(kind).get(id));
            if (value !== undefined) out[kind][id] = asText(value);
          }),
        ),
      );
      return out;
    },

    snapshotAllBlobs,
    restoreAllBlobs,

    async deleteOrphanedBlobs(
      referencedCardIds: ReadonlySet<string>,
      referencedIconIds: ReadonlySet<string>,
    ): Promise<OrphanedBlobCounts> {
      const refs: Record<BlobKind, ReadonlySet<string>> = {
        cardSvgs: referencedCardIds,
        cardScenes: referencedCardIds,
        iconPhotos: referencedIconIds,
      };
      const deleted: Record<BlobKind, string[]> = { cardSvgs: [], cardScenes: [], iconPhotos: [] };
      const d = await db.get();
      const tx = d.transaction([...BLOB_KINDS], 'readwrite');
      const s = settle(tx, {
        failed: 'deleteOrphanedBlobs: transaction failed',
        aborted: 'deleteOrphanedBlobs: transaction aborted',
      });
      try {
        for (const kind of BLOB_KINDS) deleteUnreferenced(tx.objectStore(kind), refs[kind], deleted[kind], s.fail);
      } catch (err) {
        s.fail(err);
      }
      await s.done;
      const counts: Record<BlobKind, number> = { cardSvgs: 0, cardScenes: 0, iconPhotos: 0 };
      for (const kind of BLOB_KINDS) {
        for (const id of deleted[kind]) cache[kind].delete(id);
        counts[kind] = deleted[kind].length;
        for (const id of [...cache[kind].keys()]) {
          if (refs[kind].has(id)) continue;
          cache[kind].delete(id);
          counts[kind]++;
        }
      }
      return { svgsRemoved: counts.cardSvgs, scenesRemoved: counts.cardScenes, photosRemoved: counts.iconPhotos };
    },

    storedAndCached,
    rebuildFrom,
    storedIds,
    putMissing,
    compactBlobStore,

    /** Closes the connection; the next operation opens it again. */
    close(): void {
      db.close();
    },
  };
}

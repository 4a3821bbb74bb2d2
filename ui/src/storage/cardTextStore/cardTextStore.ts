// The card text store: card meta records of the live universe, held in memory
// for immediate reads and written to the database in 600 ms batches.
// Another window may write the same card meanwhile, so a write (and a refresh)
// lays only the fields this window changed over the stored record: edits of
// different fields from two windows are both kept.

import { requestToPromise } from '../facilities/idb';
import { kvGet, kvRemove, kvSet } from '../facilities/kv';
import { cardMetaKey, DB_CARDTEXT, KEY_CARD_TEXT_UNSAVED } from '../keys';
import { createSharedDatabase } from '../blobStore/sharedOpen';
import { deleteUnreferenced, readAllEntries, replaceEntries, settle } from '../blobStore/txn';
import type { CardMeta, CardMetaPatch } from '../../cards/meta/types';
import { cardsToReplay, mergeUnsavedText, parseUnsavedText, unsavedCard, UNSAVED_TEXT_VERSION, type UnsavedCard } from './unsavedText';

export const CARDTEXT_DB_VERSION = 1;
export const CARDTEXT_STORE = 'cardText';
export const CARDTEXT_FLUSH_DELAY_MS = 600;

export type CardTextStore = ReturnType<typeof createCardTextStore>;

function overlay(base: CardMeta | undefined, fields: CardMetaPatch): CardMeta {
  const next: Record<string, unknown> = { ...base };
  for (const [key, value] of Object.entries(fields)) {
    if (value === undefined) delete next[key];
    else next[key] = value;
  }
  return next as CardMeta;
}

function asRecord(value: unknown): CardMeta {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as CardMeta) : {};
}

/** `base` with the `fields` of `from` laid over it (a field `from` lacks is removed). */
function withFields(base: CardMeta, from: CardMeta, fields: ReadonlySet<string>): CardMeta {
  const src = from as Record<string, unknown>;
  const patch: Record<string, unknown> = {};
  for (const f of fields) patch[f] = Object.hasOwn(src, f) ? src[f] : undefined;
  return overlay(base, patch as CardMetaPatch);
}

export function createCardTextStore(options: { flushDelayMs?: number; unsavedKey?: string; now?: () => number } = {}) {
  const delay = options.flushDelayMs ?? CARDTEXT_FLUSH_DELAY_MS;
  const unsavedKey = options.unsavedKey ?? KEY_CARD_TEXT_UNSAVED;
  const now = options.now ?? Date.now;
  let cache = new Map<string, CardMeta>();
  let dirty = new Set<string>();
  // Per dirty card, the fields merged here since they were last written.
  let changed = new Map<string, Set<string>>();
  const changedOf = (id: string): Set<string> => {
    let set = changed.get(id);
    if (!set) changed.set(id, (set = new Set()));
    return set;
  };
  let timer: ReturnType<typeof setTimeout> | null = null;
  let inFlight: Promise<void> | null = null;
  let ready = false;
  let initRun: Promise<void> | null = null;

  const db = createSharedDatabase({
    name: DB_CARDTEXT,
    version: CARDTEXT_DB_VERSION,
    stores: [CARDTEXT_STORE],
    onCreated(store) {
      console.log(`[cardTextStore] created store ${store}`);
    },
    onMissing() {
      console.warn('[cardTextStore] missing store after open; recreating DB.');
    },
    onBlocked() {
      console.warn('[cardTextStore] upgrade BLOCKED — another tab has the DB open. Close other tabs and reload.');
    },
  });

  async function writeDirty(): Promise<void> {
    if (dirty.size === 0) return;
    const batch = [...dirty].flatMap((id) => {
      const record = cache.get(id);
      return record ? [{ id, record, fields: new Set(changed.get(id) ?? []) }] : [];
    });
    // Fields merged from here on belong to the next write.
    for (const { id } of batch) changed.delete(id);
    const written = new Map<string, CardMeta>();
    try {
      const d = await db.get();
      const tx = d.transaction(CARDTEXT_STORE, 'readwrite');
      const s = settle(tx, { failed: 'cardTextStore flush failed', aborted: 'cardTextStore flush aborted' });
      try {
        const store = tx.objectStore(CARDTEXT_STORE);
        for (const { id, record, fields } of batch) {
          const read = store.get(id);
          read.onsuccess = () => {
            try {
              const merged = read.result === undefined ? record : withFields(asRecord(read.result), record, fields);
              store.put(merged, id);
              written.set(id, merged);
            } catch (err) {
              s.fail(err);
            }
          };
        }
      } catch (err) {
        s.fail(err);
      }
      await s.done;
    } catch (err) {
      // Nothing was written: every field is still to be written.
      for (const { id, fields } of batch) for (const f of fields) changedOf(id).add(f);
      console.warn('[cardTextStore] flush failed; will retry:', err);
      throw err;
    }
    for (const { id, record } of batch) {
      const merged = written.get(id) ?? record;
      const now = cache.get(id);
      if (now === record) {
        cache.set(id, merged);
        dirty.delete(id);
      } else if (now) {
        // Merged meanwhile: keep those newer fields on top, still dirty.
        cache.set(id, withFields(merged, now, changed.get(id) ?? new Set()));
      }
    }
    // Ids whose record vanished from the cache have nothing left to write.
    for (const id of [...dirty]) {
      if (!cache.has(id)) {
        dirty.delete(id);
        changed.delete(id);
      }
    }
  }

  function startFlush(): Promise<void> {
    const run = writeDirty();
    // Kept only to wait on; its failure belongs to whoever awaits `run`.
    const tracked: Promise<void> = run.then(
      () => {},
      () => {},
    ).finally(() => {
      if (inFlight === tracked) inFlight = null;
    });
    inFlight = tracked;
    return run;
  }

  function cancelTimer(): void {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  }

  async function flush(): Promise<void> {
    cancelTimer();
    if (inFlight) await inFlight;
    await startFlush();
  }

  function schedule(): void {
    cancelTimer();
    timer = setTimeout(() => {
      timer = null;
      flush().catch(() => {
        /* logged by the flush; the ids stay dirty for the next one */
      });
    }, delay);
  }

  /**
   * Keeps what is not yet written in the key-value store, at once: the window
   * is going away and the database write may not get to finish. Answers the
   * cards kept, or null when there was nothing to keep or it could not be kept.
   */
  function keepUnsaved(universeId: string | null): Record<string, UnsavedCard> | null {
    if (dirty.size === 0 || universeId === null) return null;
    const cards: Record<string, UnsavedCard> = {};
    for (const id of dirty) {
      const record = cache.get(id);
      const fields = changed.get(id);
      if (record && fields && fields.size > 0) cards[id] = unsavedCard(record, fields);
    }
    if (Object.keys(cards).length === 0) return null;
    const next = mergeUnsavedText(parseUnsavedText(kvGet(unsavedKey)), { v: UNSAVED_TEXT_VERSION, universeId, at: now(), cards });
    try {
      kvSet(unsavedKey, JSON.stringify(next));
      return cards;
    } catch (err) {
      console.warn('[cardTextStore] could not keep unsaved card text on leaving:', err);
      return null;
    }
  }

  /** Drops the kept cards that are now written, leaving any other window's. */
  function forgetWritten(cards: Record<string, UnsavedCard>): void {
    const stored = parseUnsavedText(kvGet(unsavedKey));
    if (!stored) return;
    const left = { ...stored.cards };
    for (const [id, card] of Object.entries(cards)) {
      if (left[id] && JSON.stringify(left[id]) === JSON.stringify(card)) delete left[id];
    }
    try {
      if (Object.keys(left).length === 0) kvRemove(unsavedKey);
      else kvSet(unsavedKey, JSON.stringify({ ...stored, cards: left }));
    } catch (err) {
      // The copy stays; replaying it later writes the same text again.
      console.warn('[cardTextStore] could not drop the kept card text:', err);
    }
  }

  return {
    /** Start-up load, once per window; later calls share the first run. */
    init(): Promise<void> {
      if (!initRun) {
        initRun = (async () => {
          try {
            const d = await db.get();
            const tx = d.transaction(CARDTEXT_STORE, 'readonly');
            const s = settle(tx, { failed: 'cardTextStore load failed', aborted: 'cardTextStore load aborted' });
            const loaded = new Map<string, unknown>();
            readAllEntries(tx.objectStore(CARDTEXT_STORE), loaded, s.fail);
            await s.done;
            for (const [id, value] of loaded) cache.set(id, asRecord(value));
            console.log(`[cardTextStore] loaded from IDB — ${cache.size} records`);
          } catch (err) {
            console.warn('[cardTextStore] init failed (cache empty):', err);
          }
          ready = true;
        })();
      }
      return initRun;
    },
    isReady: () => ready,

    get: (cardId: string): CardMeta | undefined => cache.get(cardId),
    getOrEmpty: (cardId: string): CardMeta => cache.get(cardId) ?? {},

    /** Overlays `fields` (undefined removes a field), marks dirty and schedules a flush. */
    merge(cardId: string, fields: CardMetaPatch): CardMeta {
      const next = overlay(cache.get(cardId), fields);
      cache.set(cardId, next);
      dirty.add(cardId);
      for (const f of Object.keys(fields)) changedOf(cardId).add(f);
      schedule();
      return next;
    },

    /** Writes every dirty record now; rejects when the write fails. */
    flush,

    keepUnsaved,

    /**
     * The window is going away: keeps what is not yet written, then starts
     * the database write; once that lands the kept copy is no longer needed.
     */
    async leave(universeId: string | null): Promise<void> {
      const kept = keepUnsaved(universeId);
      await flush();
      if (kept) forgetWritten(kept);
    },

    /**
     * Lays card text kept by a window that went away over the records of
     * `universeId`, writes it, and only then forgets it. Answers how many
     * cards it brought back.
     */
    async replayUnsaved(universeId: string): Promise<number> {
      const text = kvGet(unsavedKey);
      if (text === null) return 0;
      const unsaved = parseUnsavedText(text);
      if (!unsaved) {
        console.warn('[cardTextStore] ignored unreadable unsaved card text');
        return 0;
      }
      if (unsaved.universeId !== universeId) return 0;
      const replay = cardsToReplay(unsaved, (id) => cache.get(id)?.updatedAt);
      for (const [id, patch] of replay) {
        cache.set(id, overlay(cache.get(id), patch));
        dirty.add(id);
        for (const f of Object.keys(patch)) changedOf(id).add(f);
      }
      await flush();
      // Kept again meanwhile by another window: that text is not yet written.
      if (kvGet(unsavedKey) === text) kvRemove(unsavedKey);
      if (replay.length > 0) console.log(`[cardTextStore] brought back unsaved text of ${replay.length} cards`);
      return replay.length;
    },
    hasPendingWrites: (): boolean => dirty.size > 0,

    snapshot(): Record<string, CardMeta> {
      return Object.fromEntries(cache);
    },

    /** Re-reads one record another window may have written. */
    async refreshCardText(cardId: string): Promise<boolean> {
      try {
        const d = await db.get();
        const value: unknown = await requestToPromise(
          d.transaction(CARDTEXT_STORE, 'readonly').objectStore(CARDTEXT_STORE).get(cardId),
        );
        if (value === undefined) return false;
        // Fields edited here and not yet written stay on top of what was stored.
        const pending = changed.get(cardId);
        const local = cache.get(cardId);
        if (pending && pending.size > 0 && local) {
          cache.set(cardId, withFields(asRecord(value), local, pending));
        } else {
          cache.set(cardId, asRecord(value));
          dirty.delete(cardId);
        }
        return true;
      } catch (err) {
        console.warn(`[cardTextStore] refreshCardText(${cardId}) failed:`, err);
        return false;
      }
    },

    async restoreAllCardText(
      records: Readonly<Record<string, CardMeta>>,
      keep?: ReadonlySet<string> | null,
    ): Promise<void> {
      const incoming = new Map<string, CardMeta>(Object.entries(records));
      const keepSet = keep && keep.size > 0 ? keep : null;
      const kept = new Map<string, unknown>();
      const d = await db.get();
      const tx = d.transaction(CARDTEXT_STORE, 'readwrite');
      const s = settle(tx, { failed: 'restoreAllCardText failed', aborted: 'restoreAllCardText aborted' });
      try {
        replaceEntries(tx.objectStore(CARDTEXT_STORE), incoming, keepSet, kept, s.fail, () => {});
      } catch (err) {
        s.fail(err);
      }
      await s.done;
      cache = incoming;
      dirty = new Set();
      changed = new Map();
      for (const [id, value] of kept) cache.set(id, asRecord(value));
    },

    async deleteOrphanedCardText(referencedCardIds: ReadonlySet<string>): Promise<number> {
      const deleted: string[] = [];
      const d = await db.get();
      const tx = d.transaction(CARDTEXT_STORE, 'readwrite');
      const s = settle(tx, { failed: 'deleteOrphanedCardText failed', aborted: 'deleteOrphanedCardText aborted' });
      try {
        deleteUnreferenced(tx.objectStore(CARDTEXT_STORE), referencedCardIds, deleted, s.fail);
      } catch (err) {
        s.fail(err);
      }
      await s.done;
      for (const id of deleted) {
        cache.delete(id);
        dirty.delete(id);
        changed.delete(id);
      }
      let removed = deleted.length;
      for (const id of [...cache.keys()]) {
        if (referencedCardIds.has(id)) continue;
        cache.delete(id);
        dirty.delete(id);
        changed.delete(id);
        removed++;
      }
      return removed;
    },

    /** The raw text older versions kept under `lum-card-<id>-meta`, if any. */
    readLegacyCardMeta(cardId: string): string | null {
      return kvGet(cardMetaKey(cardId));
    },

    close(): void {
      cancelTimer();
      db.close();
    },
  };
}

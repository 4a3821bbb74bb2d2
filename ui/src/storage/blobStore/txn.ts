// Transaction plumbing shared by the blob and card text stores: settle a
// read-write transaction with the store's own failure texts, and the
// keep-aware replace and orphan deletion walks that both stores run.

export interface FailureTexts {
  /** When the transaction reports an error without one attached. */
  failed: string;
  /** When it is aborted without an error. */
  aborted: string;
}

export interface Settled {
  /** Resolves on complete; rejects with the first failure. */
  done: Promise<void>;
  /** Records `err` as the failure (first one wins) and aborts the transaction. */
  fail(err: unknown): void;
}

export function settle(tx: IDBTransaction, texts: FailureTexts): Settled {
  let first: unknown = undefined;
  let hasFirst = false;
  let sawError = false;
  const done = new Promise<void>((resolve, reject) => {
    tx.addEventListener('complete', () => resolve());
    tx.addEventListener('error', () => {
      sawError = true;
    });
    tx.addEventListener('abort', () => {
      if (hasFirst) reject(first);
      else reject(tx.error ?? new Error(sawError ? texts.failed : texts.aborted));
    });
  });
  return {
    done,
    fail(err) {
      if (!hasFirst) {
        hasFirst = true;
        first = err;
      }
      try {
        tx.abort();
      } catch {
        /* already finished: the abort listener has or will report */
      }
    },
  };
}

/**
 * Replaces the content of `store` with `incoming`. With a non-empty keep set,
 * existing entries whose key is kept and not incoming stay in place and are
 * reported through `kept`; everything else is deleted by a cursor walk before
 * the incoming entries are put. Calls `next` once every request is issued.
 * Runs on request callbacks so the transaction never goes idle in between.
 */
export function replaceEntries(
  store: IDBObjectStore,
  incoming: ReadonlyMap<string, unknown>,
  keep: ReadonlySet<string> | null,
  kept: Map<string, unknown>,
  fail: (err: unknown) => void,
  next: () => void,
): void {
  const putAll = (): void => {
    for (const [key, value] of incoming) store.put(value, key);
    next();
  };
  if (!keep || keep.size === 0) {
    store.clear();
    putAll();
    return;
  }
  const req = store.openCursor();
  req.onsuccess = () => {
    try {
      const cursor = req.result;
      if (!cursor) {
        putAll();
        return;
      }
      const key = String(cursor.key);
      if (keep.has(key) && !incoming.has(key)) kept.set(key, cursor.value);
      else cursor.delete();
      cursor.continue();
    } catch (err) {
      fail(err);
    }
  };
}

/** Deletes every key of `store` not in `referenced`; reports the deleted keys. */
export function deleteUnreferenced(
  store: IDBObjectStore,
  referenced: ReadonlySet<string>,
  deleted: string[],
  fail: (err: unknown) => void,
): void {
  const req = store.getAllKeys();
  req.onsuccess = () => {
    try {
      for (const key of req.result) {
        const id = String(key);
        if (referenced.has(id)) continue;
        store.delete(key);
        deleted.push(id);
      }
    } catch (err) {
      fail(err);
    }
  };
}

/**
 * Reads every entry of `store` with two requests, keys then values (both in
 * key order), instead of a cursor step per entry: in WebKit each step is a
 * round trip to the storage process, which made loading thousands of entries
 * several times slower there.
 */
export function readAllEntries(store: IDBObjectStore, into: Map<string, unknown>, fail: (err: unknown) => void): void {
  const keys = store.getAllKeys();
  const values = store.getAll();
  values.onsuccess = () => {
    try {
      const k = keys.result;
      const v = values.result;
      // Both requests see the same snapshot; a mismatch would pair keys with the wrong values.
      if (k.length !== v.length) throw new Error(`read ${k.length} keys but ${v.length} values`);
      for (let i = 0; i < k.length; i++) into.set(String(k[i]), v[i]);
    } catch (err) {
      fail(err);
    }
  };
}

export function errorMessage(err: unknown): string {
  if (err instanceof Error) return err.message;
  if (typeof err === 'object' && err !== null && typeof (err as { message?: unknown }).message === 'string') {
    return (err as { message: string }).message;
  }
  return String(err);
}

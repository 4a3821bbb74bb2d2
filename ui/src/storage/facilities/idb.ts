// Promise helpers over IndexedDB. Kept thin: stores and transactions are the
// platform's own objects; these only turn request events into promises.

export interface OpenOptions {
  /** Creates or changes stores; runs inside the version-change transaction. */
  upgrade(db: IDBDatabase, oldVersion: number, newVersion: number | null, tx: IDBTransaction): void;
  /** Another connection (usually another window) holds an older version open. */
  blocked?(): void;
}

function factory(): IDBFactory {
  const f = globalThis.indexedDB;
  if (!f) throw new DOMException('IndexedDB unavailable', 'InvalidStateError');
  return f;
}

/**
 * Opens `name` at `version`. Rejects on error; a blocked open stays pending
 * until the other connection closes (after calling `blocked`).
 * The connection closes itself when a newer version is requested elsewhere,
 * so other windows' upgrades and deletions are not blocked by this one.
 */
export function openDatabase(name: string, version: number, options: OpenOptions): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let req: IDBOpenDBRequest;
    try {
      req = factory().open(name, version);
    } catch (err) {
      reject(err);
      return;
    }
    req.onupgradeneeded = (e) => {
      const tx = req.transaction;
      if (!tx) return;
      try {
        options.upgrade(req.result, e.oldVersion, e.newVersion, tx);
      } catch (err) {
        tx.abort();
        reject(err);
      }
    };
    req.onblocked = () => options.blocked?.();
    req.onerror = () => reject(req.error ?? new Error(`openDatabase: ${name} failed to open`));
    req.onsuccess = () => {
      const db = req.result;
      db.onversionchange = () => db.close();
      resolve(db);
    };
  });
}

/** Resolves with the request's result, rejects with its error. */
export function requestToPromise<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    if (req.readyState === 'done') {
      if (req.error) reject(req.error);
      else resolve(req.result);
      return;
    }
    req.addEventListener('success', () => resolve(req.result));
    req.addEventListener('error', () => reject(req.error ?? new Error('IndexedDB request failed')));
  });
}

/** Resolves when `tx` completes; rejects when it errors or is aborted. */
export function transactionDone(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.addEventListener('complete', () => resolve());
    // A failed request's error reaches the transaction before the abort sets
    // tx.error, so take it from the request: that is the real cause.
    tx.addEventListener('error', (e) =>
      reject((e.target as { error?: unknown } | null)?.error ?? tx.error ?? new Error('IndexedDB transaction failed')),
    );
    tx.addEventListener('abort', () =>
      reject(tx.error ?? new DOMException('IndexedDB transaction aborted', 'AbortError')),
    );
  });
}

/**
 * Walks a cursor over `source`, calling `visit(cursor)` per entry; the walk
 * stops early when `visit` returns false. `visit` may call cursor.delete().
 */
export function walkCursor(
  source: IDBObjectStore | IDBIndex,
  visit: (cursor: IDBCursorWithValue) => boolean | void,
  query?: IDBValidKey | IDBKeyRange | null,
): Promise<void> {
  return new Promise((resolve, reject) => {
    const req = source.openCursor(query);
    req.onerror = () => reject(req.error ?? new Error('IndexedDB cursor failed'));
    req.onsuccess = () => {
      const cursor = req.result;
      if (!cursor) {
        resolve();
        return;
      }
      let more: boolean | void;
      try {
        more = visit(cursor);
      } catch (err) {
        reject(err);
        return;
      }
      if (more === false) resolve();
      else cursor.continue();
    };
  });
}

/**
 * Deletes database `name`. `blocked` is called while another connection has
 * it open; the promise settles once the deletion goes through or fails.
 */
export function deleteDatabase(name: string, options: { blocked?(): void } = {}): Promise<void> {
  return new Promise((resolve, reject) => {
    let req: IDBOpenDBRequest;
    try {
      req = factory().deleteDatabase(name);
    } catch (err) {
      reject(err);
      return;
    }
    req.onblocked = () => options.blocked?.();
    req.onerror = () => reject(req.error ?? new Error(`deleteDatabase: ${name} failed`));
    req.onsuccess = () => resolve();
  });
}

/** Names of this origin's databases, or null when the platform cannot list them. */
export async function listDatabaseNames(): Promise<string[] | null> {
  let f: IDBFactory;
  try {
    f = factory();
  } catch {
    return null;
  }
  if (typeof f.databases !== 'function') return null;
  try {
    const infos = await f.databases();
    return infos.map((i) => i.name).filter((n): n is string => typeof n === 'string');
  } catch {
    return null;
  }
}

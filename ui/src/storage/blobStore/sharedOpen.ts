// One open connection per database and window, shared by every operation.
// A database left with missing stores (an interrupted upgrade by an older
// build) cannot be repaired in place at the same version, so it is deleted and
// created afresh.

import { deleteDatabase, openDatabase } from '../facilities/idb';

export interface SharedDatabaseConfig {
  name: string;
  version: number;
  stores: readonly string[];
  /** Called inside the upgrade before any store is created. */
  onUpgrade?(oldVersion: number, newVersion: number | null, existing: string[]): void;
  onCreated(store: string): void;
  onOpened?(db: IDBDatabase): void;
  /** Called when stores are still missing after a successful open. */
  onMissing(missing: string[]): void;
  onBlocked(): void;
}

export interface SharedDatabase {
  get(): Promise<IDBDatabase>;
  /** Closes the connection (if open) and forgets it; the next get opens anew. */
  close(): void;
}

export function storeNames(db: IDBDatabase): string[] {
  return Array.from(db.objectStoreNames);
}

export function createSharedDatabase(config: SharedDatabaseConfig): SharedDatabase {
  let pending: Promise<IDBDatabase> | null = null;
  let current: IDBDatabase | null = null;
  // Bumped on every close, so a late-finishing or dying connection of an
  // earlier generation never clears a newer one.
  let generation = 0;

  const open = (): Promise<IDBDatabase> =>
    openDatabase(config.name, config.version, {
      upgrade(db, oldVersion, newVersion) {
        const existing = storeNames(db);
        config.onUpgrade?.(oldVersion, newVersion, existing);
        for (const store of config.stores) {
          if (!existing.includes(store)) {
            db.createObjectStore(store);
            config.onCreated(store);
          }
        }
      },
      blocked: config.onBlocked,
    });

  const forgetIf = (gen: number): void => {
    if (gen !== generation) return;
    generation++;
    pending = null;
    current = null;
  };

  const openChecked = async (gen: number): Promise<IDBDatabase> => {
    let db = await open();
    const missing = config.stores.filter((s) => !db.objectStoreNames.contains(s));
    if (missing.length > 0) {
      config.onMissing(missing);
      db.close();
      await deleteDatabase(config.name);
      db = await open();
    }
    config.onOpened?.(db);
    // Another window upgrading or deleting closes this connection; the next
    // operation must then open again instead of using a dead handle.
    db.addEventListener('versionchange', () => forgetIf(gen));
    db.addEventListener('close', () => forgetIf(gen));
    if (gen !== generation) {
      // Closed while opening (compaction): never leave a stray connection
      // that would block our own deletion.
      db.close();
      return get();
    }
    current = db;
    return db;
  };

  function get(): Promise<IDBDatabase> {
    if (!pending) {
      const gen = generation;
      pending = openChecked(gen).catch((err: unknown) => {
        forgetIf(gen);
        throw err;
      });
    }
    return pending;
  }

  return {
    get,
    close() {
      const db = current;
      generation++;
      pending = null;
      current = null;
      db?.close();
    },
  };
}

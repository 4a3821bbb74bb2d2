// Fault injection for storage tests: the k-th write of one kind fails the way
// real storage fails, and a scenario can be run once per k until a run makes
// fewer than k writes (so every write point has been hit).
//
//   kv-quota    the k-th key-value set throws a QuotaExceededError DOMException
//   idb-put     the k-th IndexedDB put (or add) fails asynchronously with a
//               QuotaExceededError; the transaction then aborts and rolls back
//   idb-commit  the k-th read-write transaction aborts at commit with a
//               QuotaExceededError after all its requests succeeded
//
// and the k-th IndexedDB read (a get or a getAll) going wrong:
//
//   idb-get-fail     fails asynchronously with an UnknownError
//   idb-get-other    answers the record under another key of the same store
//                    (the altered record below when there is no other); a
//                    listing answers each place with the next record
//   idb-get-altered  answers the record with one character of its first
//                    key-value entry changed, as a damaged read would
//
// and, silently, idb-put-altered: the k-th put stores the record altered
// that way and reports success, as storage that damages what it keeps.
//
// The IndexedDB kinds reach into fake-indexeddb's transaction internals, the
// only way to fail a request or a commit after it was issued.

import { vi } from 'vitest';

export type WriteFaultKind = 'kv-quota' | 'idb-put' | 'idb-commit';
export type ReadFaultKind = 'idb-get-fail' | 'idb-get-other' | 'idb-get-altered';
export type FaultKind = WriteFaultKind | ReadFaultKind | 'idb-put-altered';

export const FAULT_KINDS: readonly WriteFaultKind[] = ['kv-quota', 'idb-put', 'idb-commit'];
export const READ_FAULT_KINDS: readonly ReadFaultKind[] = ['idb-get-fail', 'idb-get-other', 'idb-get-altered'];

export interface FaultOptions {
  /** Every write of the kind from the k-th on fails, not just the k-th (a store that stays full). */
  sticky?: boolean;
}

export interface Fault {
  readonly kind: FaultKind;
  readonly at: number;
  /** Writes of this kind seen since the fault was armed. */
  readonly writes: number;
  /** True once a write has been failed. */
  readonly fired: boolean;
  /** Starts counting writes (setup before it is never failed). */
  arm(): void;
  /** Stops failing; later writes go through. */
  disarm(): void;
  /** Removes the patches. */
  remove(): void;
}

export function quotaError(message = 'The quota has been exceeded.'): DOMException {
  return new DOMException(message, 'QuotaExceededError');
}

// The parts of fake-indexeddb's transaction that the IndexedDB kinds use.
interface FakeRequestEntry {
  request: { readyState: string };
}
interface FakeRawStore {
  getValue(key: unknown): unknown;
  records: { values(): Iterable<{ key: unknown; value: unknown }> } | { key: unknown; value: unknown }[];
}
interface FakeObjectStore {
  _rawObjectStore: FakeRawStore;
}
interface FakeTransaction {
  mode: IDBTransactionMode;
  _state: string;
  _requests: FakeRequestEntry[];
  _start(): void;
  _abort(errName: string | null): void;
  _execRequestAsync(obj: { operation: () => unknown; source: unknown }): IDBRequest;
}

/** Patches the writes of `kind` so that the `at`-th one (counting from 1 after arm) fails. */
export function injectFault(kind: FaultKind, at: number, options: FaultOptions = {}): Fault {
  if (!Number.isInteger(at) || at < 1) throw new RangeError(`fault position must be 1 or more, got ${at}`);
  let armed = false;
  let writes = 0;
  let fired = false;

  // Counts one write; true when this one must fail.
  const failThis = (): boolean => {
    if (!armed) return false;
    writes += 1;
    const fail = options.sticky ? writes >= at : writes === at;
    if (fail) fired = true;
    return fail;
  };

  const restores: Array<() => void> = [];

  if (kind === 'kv-quota') {
    const original = Storage.prototype.setItem;
    const spy = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      // Only the shared key-value store runs out here; the session store is per window.
      if (this === globalThis.localStorage && failThis()) throw quotaError();
      original.call(this, key, value);
    });
    restores.push(() => spy.mockRestore());
  } else if (kind === 'idb-put') {
    for (const method of ['put', 'add'] as const) {
      const original = IDBObjectStore.prototype[method];
      const spy = vi.spyOn(IDBObjectStore.prototype, method).mockImplementation(function (
        this: IDBObjectStore,
        value: unknown,
        key?: IDBValidKey,
      ) {
        if (!failThis()) return original.call(this, value, key);
        const tx = this.transaction as unknown as FakeTransaction;
        // Queued like a real request, so it fails in order, bubbles and aborts the transaction.
        return tx._execRequestAsync({
          source: this,
          operation: () => {
            throw quotaError();
          },
        });
      });
      restores.push(() => spy.mockRestore());
    }
  } else if (kind === 'idb-put-altered') {
    const original = IDBObjectStore.prototype.put;
    const spy = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, value: unknown, key?: IDBValidKey) {
      return original.call(this, failThis() ? alteredRecord(value) : value, key);
    });
    restores.push(() => spy.mockRestore());
  } else if (kind === 'idb-get-fail' || kind === 'idb-get-other' || kind === 'idb-get-altered') {
    const original = IDBObjectStore.prototype.get;
    const spy = vi.spyOn(IDBObjectStore.prototype, 'get').mockImplementation(function (this: IDBObjectStore, key: IDBValidKey | IDBKeyRange) {
      if (!failThis()) return original.call(this, key);
      const tx = this.transaction as unknown as FakeTransaction;
      const raw = (this as unknown as FakeObjectStore)._rawObjectStore;
      return tx._execRequestAsync({
        source: this,
        operation: () => {
          if (kind === 'idb-get-fail') throw new DOMException('The read failed.', 'UnknownError');
          const own = raw.getValue(key);
          if (kind === 'idb-get-other') {
            const other = otherRecord(raw, key);
            if (other !== undefined) return structuredClone(other);
          }
          return alteredRecord(own);
        },
      });
    });
    restores.push(() => spy.mockRestore());
    const originalAll = IDBObjectStore.prototype.getAll;
    const spyAll = vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(function (
      this: IDBObjectStore,
      ...args: Parameters<IDBObjectStore['getAll']>
    ) {
      if (!failThis()) return originalAll.apply(this, args);
      const tx = this.transaction as unknown as FakeTransaction;
      const raw = (this as unknown as FakeObjectStore)._rawObjectStore;
      return tx._execRequestAsync({
        source: this,
        operation: () => {
          if (kind === 'idb-get-fail') throw new DOMException('The read failed.', 'UnknownError');
          const values = recordsOf(raw).map((r) => r.value);
          if (kind === 'idb-get-other' && values.length > 1) return values.map((_, i) => structuredClone(values[(i + 1) % values.length]));
          return values.map(alteredRecord);
        },
      });
    });
    restores.push(() => spyAll.mockRestore());
  } else {
    const proto = IDBTransaction.prototype as unknown as FakeTransaction;
    const original = proto._start;
    proto._start = function (this: FakeTransaction) {
      const committing =
        this.mode === 'readwrite' &&
        this._state !== 'finished' &&
        !this._requests.some((r) => r.request.readyState !== 'done');
      if (committing && failThis()) {
        this._abort('QuotaExceededError');
        return;
      }
      original.call(this);
    };
    restores.push(() => {
      proto._start = original;
    });
  }

  return {
    kind,
    at,
    get writes() {
      return writes;
    },
    get fired() {
      return fired;
    },
    arm() {
      armed = true;
      writes = 0;
      fired = false;
    },
    disarm() {
      armed = false;
    },
    remove() {
      armed = false;
      for (const r of restores.splice(0)) r();
    },
  };
}

function recordsOf(raw: FakeRawStore): { key: unknown; value: unknown }[] {
  const records = raw.records;
  return Array.isArray(records) ? records : [...records.values()];
}

function otherRecord(raw: FakeRawStore, key: unknown): unknown {
  return recordsOf(raw).find((r) => indexedDB.cmp(r.key as IDBValidKey, key as IDBValidKey) !== 0)?.value;
}

/** A copy with one character of the first key-value entry of its bundle changed. */
function alteredRecord(value: unknown): unknown {
  const copy = structuredClone(value) as { bundle?: { localStorage?: Record<string, string> } } | undefined;
  const kv = copy?.bundle?.localStorage;
  const first = kv ? Object.keys(kv)[0] : undefined;
  if (!kv || first === undefined) return copy;
  const text = kv[first];
  kv[first] = `${text.slice(0, -1)}${text.endsWith('x') ? 'y' : 'x'}`;
  return copy;
}

/** Characters the key-value store holds now (keys and values, as browsers count them). */
export function kvUsedChars(): number {
  let used = 0;
  for (let i = 0; i < localStorage.length; i++) {
    const key = localStorage.key(i);
    if (key !== null) used += key.length + (localStorage.getItem(key) ?? '').length;
  }
  return used;
}

/**
 * Gives the key-value store a capacity in characters: a set that would take
 * it past the limit throws a QuotaExceededError and changes nothing. Returns
 * the undo.
 */
export function limitKvSpace(capacityChars: number): () => void {
  const original = Storage.prototype.setItem;
  const spy = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (this === globalThis.localStorage) {
      const old = this.getItem(key);
      const grows = key.length + value.length - (old === null ? 0 : key.length + old.length);
      if (kvUsedChars() + grows > capacityChars) throw quotaError();
    }
    original.call(this, key, value);
  });
  return () => spy.mockRestore();
}

export interface EachFaultOptions extends FaultOptions {
  /** Gives up (and throws) when k passes this without a clean run. */
  max?: number;
}

/**
 * Runs `scenario` with a fault at k = 1, 2, … until a run ends without the
 * fault firing, i.e. the operation completed with fewer than k writes. The
 * scenario builds its world, calls fault.arm() right before the operation
 * and asserts afterwards. Returns how many faults were injected.
 */
export async function eachFault(
  kind: FaultKind,
  scenario: (fault: Fault) => Promise<void>,
  options: EachFaultOptions = {},
): Promise<number> {
  const max = options.max ?? 200;
  for (let k = 1; k <= max; k++) {
    const fault = injectFault(kind, k, options);
    try {
      await scenario(fault);
    } catch (err) {
      if (err instanceof Error) err.message = `[${kind} at write ${k}] ${err.message}`;
      throw err;
    } finally {
      fault.remove();
    }
    if (!fault.fired) return k - 1;
  }
  throw new Error(`${kind}: still failing writes after ${max} runs; the scenario never completes`);
}

/**
 * Makes ids and other random choices repeatable: crypto.getRandomValues and
 * Math.random draw from a seeded generator until the mocks are restored.
 */
export function seedRandom(seed: number): void {
  let state = seed >>> 0 || 1;
  const next = (): number => {
    // xorshift32
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state;
  };
  vi.spyOn(Math, 'random').mockImplementation(() => next() / 2 ** 32);
  vi.spyOn(globalThis.crypto, 'getRandomValues').mockImplementation(<T extends ArrayBufferView | null>(array: T): T => {
    if (array) {
      const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
      for (let i = 0; i < bytes.length; i++) bytes[i] = next() & 0xff;
    }
    return array;
  });
}

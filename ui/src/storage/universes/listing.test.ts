import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { bundleWithCards, freshWorld, recordConsole, type World } from './testing';

let w: World;
beforeEach(async () => {
  w = await freshWorld();
});
afterEach(() => {
  vi.restoreAllMocks();
});

// fake-indexeddb's way of queueing a request that fails like a real one.
interface QueueingTransaction {
  _execRequestAsync(obj: { operation: () => unknown; source: unknown }): IDBRequest;
}

function failingRequest(store: IDBObjectStore): IDBRequest {
  return (store.transaction as unknown as QueueingTransaction)._execRequestAsync({
    source: store,
    operation: () => {
      throw new DOMException('could not read the stored value', 'DataError');
    },
  });
}

it('a record that cannot be read is left out of the list instead of breaking it', async () => {
  await w.registry.createUniverseFromBundle('Good', bundleWithCards('g', ['c1']), 'good0000000000000');
  await w.registry.createUniverseFromBundle('Bad', bundleWithCards('b', ['c2']), 'bad00000000000000');
  const getAll = IDBObjectStore.prototype.getAll;
  const get = IDBObjectStore.prototype.get;
  vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(function (this: IDBObjectStore, ...args) {
    return this.name === 'universes' ? failingRequest(this) : getAll.apply(this, args);
  });
  vi.spyOn(IDBObjectStore.prototype, 'get').mockImplementation(function (this: IDBObjectStore, key: IDBValidKey | IDBKeyRange) {
    return key === 'bad00000000000000' ? failingRequest(this) : get.call(this, key);
  });
  const warnings = recordConsole('warn');

  expect((await w.registry.listUniverseMetas()).map((m) => m.name)).toEqual(['Good']);
  expect(warnings.some((l) => l.startsWith('[universes] skipped unreadable universe record bad00000000000000:'))).toBe(true);
});

it('a stored universe with an empty id is never entered', async () => {
  const a = await w.registry.createUniverseFromBundle('A', bundleWithCards('a', ['c1']));
  const { unpackBundle } = await import('../bundle/unpack');
  await unpackBundle(a.bundle);
  w.registry.setActiveUniverseId(a.id);
  w.windowContext.setWindowUniverseId(a.id);
  await w.registry.createUniverseFromBundle('Blank', bundleWithCards('b', ['c2']), '');
  recordConsole('error');

  await w.operations.switchToUniverse('');

  expect(w.dialogs.reload).not.toHaveBeenCalled();
  expect(w.dialogs.alert).toHaveBeenCalledWith(expect.stringMatching(/^Couldn't open "Blank" — your current universe is untouched\./));
  expect(w.registry.getActiveUniverseId()).toBe(a.id);
  expect(w.cardMeta.get('c1')).toEqual({ headline: 'card c1' });
  expect(w.switchGuard.isSwitchGuardHeld()).toBe(false);
});

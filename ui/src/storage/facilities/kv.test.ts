import { afterEach, describe, expect, it, vi } from 'vitest';
import { kvGet, kvGetJson, kvKeys, kvRemove, kvSet } from './kv';
import { sessionGet, sessionRemove, sessionSet } from './session';

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
  sessionStorage.clear();
});

describe('key-value store', () => {
  it('collects keys before callers change the store', () => {
    for (const k of ['lum-a', 'lum-b', 'lum-c']) kvSet(k, '1');
    for (const k of kvKeys()) kvRemove(k);
    expect(kvKeys()).toEqual([]);
  });

  it('reads unparsable JSON as undefined', () => {
    kvSet('lum-x', '{nope');
    expect(kvGetJson('lum-x')).toBeUndefined();
    kvSet('lum-x', '[1]');
    expect(kvGetJson('lum-x')).toEqual([1]);
  });

  it('passes the store error of a failed set to the caller', () => {
    const quota = new DOMException('full', 'QuotaExceededError');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementationOnce(() => {
      throw quota;
    });
    expect(() => kvSet('lum-x', 'v')).toThrow(quota);
    vi.restoreAllMocks();
  });

  it.each([
    ['missing', undefined],
    [
      'throwing on access',
      new Proxy({} as Storage, {
        get() {
          throw new DOMException('denied', 'SecurityError');
        },
      }),
    ],
  ])('tolerates a store that is %s', (_label, stand) => {
    vi.stubGlobal('localStorage', stand);
    vi.stubGlobal('sessionStorage', stand);
    expect(kvGet('lum-x')).toBeNull();
    expect(kvKeys()).toEqual([]);
    expect(() => kvRemove('lum-x')).not.toThrow();
    expect(() => kvSet('lum-x', 'v')).toThrow();
    expect(sessionGet('lum-x')).toBeNull();
    expect(() => sessionRemove('lum-x')).not.toThrow();
    expect(() => sessionSet('lum-x', 'v')).toThrow();
  });
});

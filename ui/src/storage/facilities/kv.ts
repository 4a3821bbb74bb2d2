// The origin-wide key-value store, shared by every window. Storage may be
// unavailable (disabled, sandboxed, evicted): reads then answer null and
// enumeration answers [], so callers never guard each access.

import { parseJson } from '../json';
import { webStorageAccess } from './webStorage';

const local = webStorageAccess('key-value store', () => globalThis.localStorage);

/** The value under `key`, or null when missing or the store is unavailable. */
export const kvGet = (key: string): string | null => local.get(key);

/** Sets `key`. Throws the store's own error so callers can tell a quota failure. */
export const kvSet = (key: string, value: string): void => local.set(key, value);

/** Removes `key`; never throws. */
export const kvRemove = (key: string): void => local.remove(key);

/** All keys, collected first; [] when the store is unavailable. */
export const kvKeys = (): string[] => local.keys();

/** The parsed JSON under `key`; undefined when missing, unavailable or unparsable. */
export const kvGetJson = (key: string): unknown => parseJson(kvGet(key));

/**
 * Calls `listener(key, newValue)` when another window changes the store
 * (`key` null when it was cleared). Returns the unsubscribe function.
 */
export function onKvChange(listener: (key: string | null, newValue: string | null) => void): () => void {
  if (typeof window === 'undefined') return () => {};
  const handler = (e: StorageEvent): void => {
    if (e.storageArea && e.storageArea !== local.area()) return;
    listener(e.key, e.newValue);
  };
  window.addEventListener('storage', handler);
  return () => window.removeEventListener('storage', handler);
}

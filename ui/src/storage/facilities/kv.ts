// The origin-wide key-value store. Storage may be unavailable (disabled,
// sandboxed, evicted): reads then answer null and enumeration answers [], so
// callers never have to guard each access.

function store(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** The value under `key`, or null when missing or the store is unavailable. */
export function kvGet(key: string): string | null {
  try {
    return store()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Sets `key`. Throws the store's own error so callers can tell a quota failure. */
export function kvSet(key: string, value: string): void {
  const s = store();
  if (!s) throw new DOMException('key-value store unavailable', 'InvalidStateError');
  s.setItem(key, value);
}

/** Removes `key`; never throws. */
export function kvRemove(key: string): void {
  try {
    store()?.removeItem(key);
  } catch {
    /* unavailable store: nothing to remove */
  }
}

/** All keys, collected up front so callers may change the store while walking them. */
export function kvKeys(): string[] {
  const s = store();
  if (!s) return [];
  try {
    const keys: string[] = [];
    const n = s.length;
    for (let i = 0; i < n; i++) {
      const k = s.key(i);
      if (k !== null) keys.push(k);
    }
    return keys;
  } catch {
    return [];
  }
}

/** The parsed JSON under `key`; undefined when missing, unavailable or unparsable. */
export function kvGetJson(key: string): unknown {
  const text = kvGet(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/**
 * Calls `listener(key, newValue)` when another window changes the store
 * (`key` null when it was cleared). Returns the unsubscribe function.
 */
export function onKvChange(listener: (key: string | null, newValue: string | null) => void): () => void {
  if (typeof window === 'undefined') return () => {};
  const handler = (e: StorageEvent): void => {
    if (e.storageArea && e.storageArea !== store()) return;
    listener(e.key, e.newValue);
  };
  window.addEventListener('storage', handler);
  return () => window.removeEventListener('storage', handler);
}

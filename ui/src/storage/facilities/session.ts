// The per-window session store: same rules as the key-value store, and it
// survives a reload of this window only.

function store(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
}

/** The value under `key`, or null when missing or the store is unavailable. */
export function sessionGet(key: string): string | null {
  try {
    return store()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Sets `key`; throws the store's own error. */
export function sessionSet(key: string, value: string): void {
  const s = store();
  if (!s) throw new DOMException('session store unavailable', 'InvalidStateError');
  s.setItem(key, value);
}

/** Removes `key`; never throws. */
export function sessionRemove(key: string): void {
  try {
    store()?.removeItem(key);
  } catch {
    /* unavailable store: nothing to remove */
  }
}

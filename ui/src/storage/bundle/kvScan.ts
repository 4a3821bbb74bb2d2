// Bundles must know when the key-value store cannot be read (the tolerant
// facility would answer "empty"), so these walks throw instead.

import { isCardMetaKey, isPerUniverseKey } from '../keys';

function storage(): Storage {
  const s = globalThis.localStorage;
  if (!s) throw new DOMException('localStorage is unavailable', 'InvalidStateError');
  return s;
}

/**
 * Calls `visit` for every per-universe key with its value (card meta keys
 * included only when asked). Throws when the store cannot be read; entries
 * visited before the failure stay visited.
 */
export function scanPerUniverseEntries(
  visit: (key: string, value: string) => void,
  options: { includeCardMeta: boolean },
): void {
  const s = storage();
  const keys: string[] = [];
  for (let i = 0, n = s.length; i < n; i++) {
    const key = s.key(i);
    if (key !== null) keys.push(key);
  }
  for (const key of keys) {
    if (!isPerUniverseKey(key)) continue;
    if (!options.includeCardMeta && isCardMetaKey(key)) continue;
    const value = s.getItem(key);
    if (value !== null) visit(key, value);
  }
}

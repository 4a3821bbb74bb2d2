// Older versions kept drawings and icon photos in the key-value store. They
// move into the blob store once; a value already in the database wins.

import { kvGet, kvKeys, kvRemove } from '../facilities/kv';
import { parseLegacyCardSvgKey, parseLegacyIconPhotoKey } from '../keys';

export interface LegacyBlob {
  key: string;
  kind: 'cardSvgs' | 'iconPhotos';
  id: string;
  value: string | null;
}

function legacyEntries(): LegacyBlob[] {
  const out: LegacyBlob[] = [];
  for (const key of kvKeys()) {
    const cardId = parseLegacyCardSvgKey(key);
    const iconId = cardId === null ? parseLegacyIconPhotoKey(key) : null;
    if (cardId !== null) out.push({ key, kind: 'cardSvgs', id: cardId, value: kvGet(key) });
    else if (iconId !== null) out.push({ key, kind: 'iconPhotos', id: iconId, value: kvGet(key) });
  }
  return out;
}

/** Non-empty legacy values, for reading without a database. */
export function loadLegacyBlobs(): { kind: LegacyBlob['kind']; id: string; value: string }[] {
  return legacyEntries().flatMap(({ kind, id, value }) => (value ? [{ kind, id, value }] : []));
}

export interface MigrationTarget {
  has(kind: LegacyBlob['kind'], id: string): boolean;
  /** Writes to the database (awaited) and then to the cache. */
  put(kind: LegacyBlob['kind'], id: string, value: string): Promise<void>;
}

/**
 * Copies legacy values the store lacks and then removes every legacy key.
 * Any failure leaves all legacy keys in place for the next start.
 */
export async function migrateLegacyBlobs(target: MigrationTarget): Promise<void> {
  const done: string[] = [];
  try {
    for (const entry of legacyEntries()) {
      if (entry.value && !target.has(entry.kind, entry.id)) await target.put(entry.kind, entry.id, entry.value);
      done.push(entry.key);
    }
  } catch (err) {
    console.warn('[blobStore] migration scan failed:', err);
    return;
  }
  for (const key of done) kvRemove(key);
  if (done.length > 0) console.log(`[blobStore] migrated ${done.length} legacy localStorage entries to IndexedDB`);
}

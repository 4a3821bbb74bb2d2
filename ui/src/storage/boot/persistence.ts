// Start-up logging of persistent storage and the storage estimate. Outside the
// host the browser may evict data, so persistence is requested and the answer
// logged; inside the host storage is the host's own.

const MB = 1_048_576;

export interface StorageLike {
  persist?: () => Promise<boolean>;
  estimate?: () => Promise<{ usage?: number; quota?: number }>;
}

function defaultStorage(): StorageLike | undefined {
  try {
    return globalThis.navigator?.storage;
  } catch {
    return undefined;
  }
}

export function estimateLine(usage: number, quota: number): string {
  const percent = quota > 0 ? (usage / quota) * 100 : 0;
  return `[storage] usage: ${(usage / MB).toFixed(1)}MB / ${(quota / MB).toFixed(0)}MB (${percent.toFixed(2)}% of quota)`;
}

export async function logStoragePersistence(inHost: boolean, storage: StorageLike | undefined = defaultStorage()): Promise<void> {
  if (inHost) {
    console.info('[storage] running in the desktop app — native storage, no eviction risk; nothing to request');
  } else if (!storage || typeof storage.persist !== 'function') {
    console.warn('[storage] navigator.storage.persist not available — data eviction risk remains');
  } else {
    try {
      if (await storage.persist()) {
        console.info('[storage] persistent storage GRANTED — Chrome will not auto-evict');
      } else {
        console.warn(
          '[storage] persistent storage DENIED — Chrome may auto-evict data under pressure.',
          'Bookmark this site or install as a Chrome app to improve eligibility.',
        );
      }
    } catch (err) {
      console.warn('[storage] persistent storage request failed:', err);
    }
  }
  try {
    if (!storage || typeof storage.estimate !== 'function') throw new Error('storage estimate not available');
    const e = await storage.estimate();
    console.info(estimateLine(e.usage ?? 0, e.quota ?? 0));
  } catch (err) {
    console.warn('[storage] estimate failed:', err);
  }
}

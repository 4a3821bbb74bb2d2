// The storage estimate and the persistence request. Every part may be missing
// on a given platform; missing reads as null (unknown), never as an error.

export interface StorageEstimateInfo {
  usage: number | null;
  quota: number | null;
  persisted: boolean | null;
}

function manager(): StorageManager | null {
  try {
    return globalThis.navigator?.storage ?? null;
  } catch {
    return null;
  }
}

function finite(n: unknown): number | null {
  return typeof n === 'number' && Number.isFinite(n) ? n : null;
}

export async function storageEstimate(): Promise<StorageEstimateInfo> {
  const m = manager();
  let usage: number | null = null;
  let quota: number | null = null;
  let persisted: boolean | null = null;
  if (m && typeof m.estimate === 'function') {
    try {
      const e = await m.estimate();
      usage = finite(e.usage);
      quota = finite(e.quota);
    } catch {
      /* unknown */
    }
  }
  if (m && typeof m.persisted === 'function') {
    try {
      persisted = await m.persisted();
    } catch {
      /* unknown */
    }
  }
  return { usage, quota, persisted };
}

/** Asks for persistent storage; false when refused or not offered. */
export async function requestPersistence(): Promise<boolean> {
  const m = manager();
  if (!m || typeof m.persist !== 'function') return false;
  try {
    return await m.persist();
  } catch {
    return false;
  }
}

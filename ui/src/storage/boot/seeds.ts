// The built-in starter universes: every seed file under data/seeds, ordered by
// path. They are loaded only on a fresh install, so they stay out of the main
// bundle.

import type { UniverseBundle } from '../universes/types';

export interface SeedUniverse {
  name?: unknown;
  bundle: UniverseBundle;
}

function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

/** A seed counts only when it has a bundle with a key-value record. */
export function isSeed(v: unknown): v is SeedUniverse {
  return isRecord(v) && isRecord(v.bundle) && isRecord(v.bundle.localStorage);
}

const loaders = import.meta.glob<unknown>('../../../data/seeds/*.json', { import: 'default' });

export async function loadSeeds(): Promise<SeedUniverse[]> {
  const seeds: SeedUniverse[] = [];
  for (const path of Object.keys(loaders).sort()) {
    try {
      const v = await loaders[path]();
      if (isSeed(v)) seeds.push(v);
    } catch (err) {
      console.warn('[universes] seed file could not be loaded:', path, err);
    }
  }
  return seeds;
}

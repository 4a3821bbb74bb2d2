// The text of a .verse file: an envelope around a universe record.

import { bundleIntegrity } from '../verse/integrity';
import type { ExportableUniverse } from './types';

export const SUPPORTED_SCHEMA_VERSION = 1;
export const UNIVERSE_RECORD_VERSION = 3;

export async function buildUniverseExportJson(
  universe: ExportableUniverse,
  exportName?: string | null,
  now: Date = new Date(),
): Promise<string> {
  // Member order is part of the format.
  const envelope = {
    schemaVersion: SUPPORTED_SCHEMA_VERSION,
    universe: {
      version: UNIVERSE_RECORD_VERSION,
      type: 'universe',
      id: universe.id,
      createdAt: now.toISOString(),
      name: universe.name,
      exportName: exportName || universe.name,
      bundle: universe.bundle,
      // Older versions ignore members they do not know, so this one is safe to add.
      integrity: await bundleIntegrity(universe.bundle),
    },
  };
  return JSON.stringify(envelope, null, 2);
}

// Bundle validation: the first problem found is thrown, prefixed with the
// operation that asked ("unpackBundle", "saveUniverseBundle", "import").

import { KEY_APP_STATE } from '../keys';
import { errorMessage } from '../blobStore/txn';
import type { UniverseBundle } from './types';

export type BundleContext = 'unpackBundle' | 'saveUniverseBundle' | 'import';

const BLOB_MEMBERS = ['cardSvgs', 'iconPhotos', 'cardScenes'] as const;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The first validation problem's text, or null for a sound bundle. */
export function bundleProblem(bundle: unknown): string | null {
  if (!isRecord(bundle)) return 'bundle is not an object';
  const ls = bundle.localStorage;
  if (!isRecord(ls)) return 'bundle.localStorage is missing or malformed';
  for (const [key, value] of Object.entries(ls)) {
    if (typeof value !== 'string') return `bundle.localStorage["${key}"] is not a string`;
  }
  const blobs = bundle.blobs;
  if (!isRecord(blobs)) return 'bundle.blobs is missing or malformed';
  for (const member of BLOB_MEMBERS) {
    if (blobs[member] !== undefined && !isRecord(blobs[member])) return `bundle.blobs.${member} is malformed`;
  }
  const appState = ls[KEY_APP_STATE];
  if (typeof appState === 'string') {
    try {
      JSON.parse(appState);
    } catch (err) {
      return `bundle has corrupt lum-app-state — refusing to load it (${errorMessage(err)})`;
    }
  }
  return null;
}

export function assertValidBundle(bundle: unknown, context: BundleContext): asserts bundle is UniverseBundle {
  const problem = bundleProblem(bundle);
  if (problem !== null) throw new Error(`${context}: ${problem}`);
}

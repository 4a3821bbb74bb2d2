// Records of the universe database and the lists built from them.

import type { ViewMode } from '../keys';
import type { UniverseBundle } from '../bundle/types';

export type { BundleBlobs, UniverseBundle } from '../bundle/types';

export interface UniverseRecord {
  id: string;
  name: string;
  createdAt: number;
  /** Last save or rename; lists sort on it, newest first. */
  updatedAt: number;
  bundle: UniverseBundle;
  /** Always empty; older versions kept rollback bundles here. */
  history: unknown[];
  /**
   * Set when the key-value store refused the app state this record holds (it
   * was full): the live store is older than the record, and start-up must
   * rebuild it from here before anything saves over the record.
   */
  keyValueBehind?: boolean;
}

export interface UniverseMeta {
  id: string;
  name: string;
  createdAt: number;
  updatedAt: number;
  viewMode: ViewMode;
}

/** One entry of the registry mirror in the key-value store. */
export interface RegistryEntry {
  id: string;
  name: string;
  updatedAt: number;
}

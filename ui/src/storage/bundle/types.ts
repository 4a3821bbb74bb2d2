// The serialised live state of one universe: its per-universe keys with the
// card meta records in their `lum-card-<id>-meta` form, and its blobs.

export interface BundleBlobs {
  cardSvgs?: Record<string, string>;
  cardScenes?: Record<string, string>;
  iconPhotos?: Record<string, string>;
}

export interface UniverseBundle {
  localStorage: Record<string, string>;
  blobs: BundleBlobs;
}

/** What the export needs of a universe record. */
export interface ExportableUniverse {
  id: string;
  name: string;
  bundle: UniverseBundle;
}

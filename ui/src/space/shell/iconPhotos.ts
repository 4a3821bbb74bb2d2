// Icon photos live in the blob store, not in the app state record.

import {
  deleteIconPhotoWithLegacy,
  getIconPhotoWithLegacyFallback,
  setIconPhotoBlob,
} from '../../storage/blobStore';
import type { IconPhotos } from '../state/ops';
import type { Icon, Id } from '../state/types';

export function iconPhotoStore(): IconPhotos {
  return {
    getIconPhoto: (id) => getIconPhotoWithLegacyFallback(id),
    putIconPhoto: (id, dataUrl) => setIconPhotoBlob(id, dataUrl),
    removeIconPhoto: (id) => {
      deleteIconPhotoWithLegacy(id).catch((err: unknown) => console.warn('[blobStore] icon photo delete failed:', err));
    },
  };
}

/** Photo data of every photo icon, by icon id (a photo kept inline wins). */
export function iconPhotosOf(icons: readonly Icon[], photos: IconPhotos): ReadonlyMap<Id, string> {
  const out = new Map<Id, string>();
  for (const icon of icons) {
    if (icon.source.kind !== 'photo') continue;
    const data = icon.source.dataUrl || photos.getIconPhoto(icon.id);
    if (data) out.set(icon.id, data);
  }
  return out;
}

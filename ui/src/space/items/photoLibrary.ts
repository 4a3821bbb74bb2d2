// The three photo slots shared by every universe (global keys).

import { kvGet, kvRemove, kvSet } from '../../storage/facilities/kv';
import { ICON_LIBRARY_SLOTS, iconLibrarySlotKey, type IconLibrarySlot } from '../../storage/keys';
import { isSafePhotoUrl } from './photos';

export const LIBRARY_FULL =
  'Could not save to the photo library — storage is full. Try clearing one of the existing library slots first.';

/** Each slot's photo, or null; anything stored that is not a safe photo counts as empty. */
export function readLibrary(): (string | null)[] {
  return ICON_LIBRARY_SLOTS.map((slot) => {
    const v = kvGet(iconLibrarySlotKey(slot));
    return isSafePhotoUrl(v) ? v : null;
  });
}

/** Stores a prepared photo in a slot; false when the store refused (nothing changed). */
export function putLibraryPhoto(slot: IconLibrarySlot, dataUrl: string): boolean {
  if (!isSafePhotoUrl(dataUrl)) return false;
  try {
    kvSet(iconLibrarySlotKey(slot), dataUrl);
    return true;
  } catch {
    return false;
  }
}

export function removeLibraryPhoto(slot: IconLibrarySlot): void {
  kvRemove(iconLibrarySlotKey(slot));
}

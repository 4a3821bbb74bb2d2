// Icon operations. Photos live outside the record (see IconPhotos); the
// record keeps a photo icon's `dataUrl` empty unless the photo could not be
// stored separately.

import { kvGet, kvRemove } from '../../../storage/facilities/kv';
import { legacyIconPhotoKey } from '../../../storage/keys';
import { makeId } from '../ids';
import type { AppState, Icon, IconSource, Id } from '../types';
import { findById, type IconPhotos, patchItem, placedAt, type RandomSource, removeIds, sizedTo, type Warn } from './common';
import { freeSpot } from './placement';

export const ICON_SIZE_RANGE = [36, 280] as const;

/** What the icon editor hands back. */
export interface IconEditorValues {
  source: IconSource;
  label?: string;
  frameColor: string;
  noBorder?: boolean;
}

function patchIcon(state: AppState, id: Id, fn: (i: Icon) => Icon): AppState {
  return patchItem(state, 'icons', id, fn);
}

export function onIconMove(state: AppState, id: Id, x: number, y: number): AppState {
  return patchIcon(state, id, (i) => placedAt(i, x, y));
}

export function onIconResize(state: AppState, id: Id, size: number): AppState {
  return patchIcon(state, id, (i) => sizedTo(i, size, ICON_SIZE_RANGE));
}

/**
 * Stores a photo source's data under the icon id and returns the source to
 * keep in the record: emptied when stored, inline when the store refused.
 */
export function storeIconPhoto(id: Id, source: IconSource, photos: IconPhotos, warn: Warn = console.warn): IconSource {
  if (source.kind !== 'photo' || source.dataUrl === '') return source;
  let stored: boolean;
  try {
    stored = photos.putIconPhoto(id, source.dataUrl) !== false;
  } catch {
    stored = false;
  }
  if (stored) return { kind: 'photo', dataUrl: '' };
  warn(`[icon photo] separate-storage write failed for ${id}; keeping inline. Photo may be re-saved smaller.`);
  return source;
}

/**
 * Saves the icon editor's values: a new icon when `iconId` is null (placed
 * corner-first among icons and globes), else merged into that icon.
 */
export function saveIcon(
  state: AppState,
  iconId: Id | null,
  values: IconEditorValues,
  photos: IconPhotos,
  options: { random?: RandomSource; warn?: Warn } = {},
): { state: AppState; id: Id | null } {
  if (iconId !== null) {
    if (!findById(state.icons, iconId)) return { state, id: null };
    const source = storeIconPhoto(iconId, values.source, photos, options.warn);
    return { state: patchIcon(state, iconId, (i) => ({ ...i, ...values, source })), id: iconId };
  }
  const id = makeId('i');
  const spot = freeSpot([...state.icons, ...state.globes], 'corner-first', options.random);
  const source = storeIconPhoto(id, values.source, photos, options.warn);
  const icon: Icon = { id, ...values, source, x: spot.x, y: spot.y };
  return { state: { ...state, icons: [...state.icons, icon] }, id };
}

/**
 * Removes the icon. Its photo stays in the blob store so that undo brings the
 * icon back whole; the orphan sweep removes it once nothing refers to it.
 * Globes attached to it keep the id and show unattached.
 */
export function deleteIcon(state: AppState, id: Id): AppState {
  if (!findById(state.icons, id)) return state;
  return { ...state, icons: removeIds(state.icons, new Set([id])) };
}

/** The photo data of an icon: stored separately, else kept inline; undefined for built-in icons. */
export function iconPhotoData(icon: Icon, photos: IconPhotos): string | undefined {
  if (icon.source.kind !== 'photo') return undefined;
  return photos.getIconPhoto(icon.id) || icon.source.dataUrl || undefined;
}

/**
 * Wraps the photo store so that photos older versions kept under their own
 * key-value key are still found, and are removed with the icon.
 */
export function withLegacyIconPhotos(store: IconPhotos): IconPhotos {
  return {
    getIconPhoto: (id) => store.getIconPhoto(id) || kvGet(legacyIconPhotoKey(id)) || undefined,
    putIconPhoto: (id, dataUrl) => store.putIconPhoto(id, dataUrl),
    removeIconPhoto: (id) => {
      store.removeIconPhoto(id);
      kvRemove(legacyIconPhotoKey(id));
    },
  };
}

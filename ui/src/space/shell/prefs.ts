// Installation-wide window preferences: still mode and the pinned Index.

import { kvGet, kvSet } from '../../storage/facilities/kv';
import { KEY_INDEX_PINNED, KEY_STILL_MODE } from '../../storage/keys';

function writeFlag(key: string, on: boolean): void {
  try {
    kvSet(key, on ? '1' : '0');
  } catch {
    /* kept for this window only */
  }
}

/** Anything but "1" is off. */
export const readStillMode = (): boolean => kvGet(KEY_STILL_MODE) === '1';
export const writeStillMode = (on: boolean): void => writeFlag(KEY_STILL_MODE, on);

export const readIndexPinned = (): boolean => kvGet(KEY_INDEX_PINNED) === '1';
export const writeIndexPinned = (on: boolean): void => writeFlag(KEY_INDEX_PINNED, on);

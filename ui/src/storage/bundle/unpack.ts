// Unpacking a bundle over the live state. The key-value store is backed up
// first and put back on any failure; the blob and card text stores are put
// back too, so a failed switch leaves the current universe whole.

import { kvRemove, kvSet } from '../facilities/kv';
import { isCardMetaKey, parseCardMetaKey } from '../keys';
import { cancelAppStateWrite } from '../appStateWrite';
import { errorMessage } from '../blobStore/txn';
import { pendingOrphanKeepSet } from '../cardTextStore/pendingOrphans';
import type { CardMeta } from '../../cards/meta/types';
import { scanPerUniverseEntries } from './kvScan';
import { assertValidBundle } from './validate';
import { windowStores, type LiveStores } from './liveStores';

/** Card meta records of a bundle by card id; entries that do not parse are skipped. */
export function cardRecordsOf(kv: Readonly<Record<string, string>>): Record<string, CardMeta> {
  const records: Record<string, CardMeta> = {};
  for (const [key, text] of Object.entries(kv)) {
    const id = parseCardMetaKey(key);
    if (id === null) continue;
    try {
      const value: unknown = JSON.parse(text);
      if (typeof value === 'object' && value !== null && !Array.isArray(value)) records[id] = value as CardMeta;
    } catch {
      /* a damaged record is left behind rather than failing the switch */
    }
  }
  return records;
}

function rollback(bundleKv: Readonly<Record<string, string>>, backup: ReadonlyMap<string, string>): void {
  try {
    for (const key of Object.keys(bundleKv)) if (!backup.has(key)) kvRemove(key);
    for (const [key, value] of backup) kvSet(key, value);
  } catch (err) {
    console.warn('[universes] unpackBundle: rollback failed:', err);
  }
}

export async function unpackBundle(bundle: unknown, stores: LiveStores = windowStores()): Promise<void> {
  assertValidBundle(bundle, 'unpackBundle');
  cancelAppStateWrite();
  const records = cardRecordsOf(bundle.localStorage);

  const backup = new Map<string, string>();
  try {
    scanPerUniverseEntries((key, value) => backup.set(key, value), { includeCardMeta: true });
  } catch (err) {
    throw new Error(`unpackBundle: cannot read localStorage, aborting before any change (${errorMessage(err)})`);
  }

  try {
    for (const key of backup.keys()) kvRemove(key);
    for (const [key, value] of Object.entries(bundle.localStorage)) {
      if (!isCardMetaKey(key)) kvSet(key, value);
    }
  } catch (err) {
    rollback(bundle.localStorage, backup);
    throw new Error(`unpackBundle: localStorage write failed — reverted to previous state (${errorMessage(err)})`);
  }

  const keep = pendingOrphanKeepSet();
  // The caches hold the live content; kept drafts may exist only in the
  // database, so read those few now in case the stores must be put back.
  const blobsBefore = stores.blobs.snapshotAllBlobs();
  let blobsReplaced = false;
  try {
    const keptBefore = await stores.blobs.readStoredCardBlobs(keep);
    Object.assign(blobsBefore.cardSvgs, keptBefore.cardSvgs);
    Object.assign(blobsBefore.cardScenes, keptBefore.cardScenes);
    await stores.blobs.restoreAllBlobs(bundle.blobs, keep);
    blobsReplaced = true;
    await stores.cardText.restoreAllCardText(records, keep);
  } catch (err) {
    rollback(bundle.localStorage, backup);
    // Each restore is one transaction, so a failed one changed nothing; only a
    // blob store that was already replaced needs its old content back.
    if (blobsReplaced) {
      try {
        await stores.blobs.restoreAllBlobs(blobsBefore, null);
      } catch (putBackErr) {
        console.warn('[universes] unpackBundle: could not put the blob store back:', putBackErr);
      }
    }
    throw new Error(`unpackBundle: blob/card-text restore failed — reverted to previous state (${errorMessage(err)})`);
  }
}

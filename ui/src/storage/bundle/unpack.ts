// Unpacking a bundle over the live state. Only per-universe keys are written;
// the key-value store is backed up first and put back on any failure, and so
// are the blob and card text stores. When putting back fails too, the error
// says so (`reverted` false) instead of claiming the old state is back.

import { kvRemove, kvSet } from '../facilities/kv';
import { isCardMetaKey, isPerUniverseKey, KEY_APP_STATE, parseCardMetaKey } from '../keys';
import { cancelAppStateWrite } from '../appStateWrite';
import { errorMessage } from '../blobStore/txn';
import type { BlobSnapshot } from '../blobStore';
import { pendingOrphanKeepSet } from '../cardTextStore/pendingOrphans';
import type { CardMeta } from '../../cards/meta/types';
import { bareRecord } from './fileBundle';
import { scanPerUniverseEntries } from './kvScan';
import { assertValidBundle } from './validate';
import { windowStores, type LiveStores } from './liveStores';

/** A failed unpack; `reverted` tells whether the live state is exactly as before. */
export class UnpackError extends Error {
  constructor(
    message: string,
    readonly reverted: boolean,
  ) {
    super(message);
    this.name = 'UnpackError';
  }
}

export function isUnrevertedUnpack(err: unknown): boolean {
  return err instanceof UnpackError && !err.reverted;
}

/** Puts the live state back as it was before a completed unpack; throws when it cannot. */
export interface UnpackReceipt {
  undo(): Promise<void>;
}

/** Card meta records of a bundle by card id; entries that do not parse are skipped. */
export function cardRecordsOf(kv: Readonly<Record<string, string>>): Record<string, CardMeta> {
  // No prototype, so a card id such as `__proto__` is an ordinary key.
  const records = bareRecord<CardMeta>();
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

/** The bundle's entries that unpacking writes: per-universe keys other than card records. */
function kvEntriesToWrite(kv: Readonly<Record<string, string>>): [string, string][] {
  return Object.entries(kv).filter(([key]) => isPerUniverseKey(key) && !isCardMetaKey(key));
}

function readPerUniverseKv(): Map<string, string> {
  const out = new Map<string, string>();
  scanPerUniverseEntries((key, value) => out.set(key, value), { includeCardMeta: true });
  return out;
}

/**
 * Restores the backed-up keys. Everything the unpack may have written is
 * removed first, so the old values fit again whenever they fitted before; the
 * app state goes back first. Answers the failure, or null once the store
 * reads exactly as the backup.
 */
function putKvBack(written: Iterable<string>, backup: ReadonlyMap<string, string>): Error | null {
  let failure: unknown = null;
  try {
    for (const key of written) kvRemove(key);
    for (const key of [...readPerUniverseKv().keys()]) if (!backup.has(key)) kvRemove(key);
    const order = [...backup].sort(([a], [b]) => Number(b === KEY_APP_STATE) - Number(a === KEY_APP_STATE));
    for (const [key, value] of order) {
      try {
        kvSet(key, value);
      } catch (err) {
        failure ??= err;
      }
    }
    const now = readPerUniverseKv();
    const same = now.size === backup.size && [...backup].every(([k, v]) => now.get(k) === v);
    if (!same) failure ??= new Error('the key-value store does not read as before');
  } catch (err) {
    failure ??= err;
  }
  if (failure === null) return null;
  console.error('[universes] unpackBundle: rollback failed:', failure);
  return failure instanceof Error ? failure : new Error(errorMessage(failure));
}

function outcome(step: string, err: unknown, revertFailure: Error | null): UnpackError {
  if (revertFailure === null) {
    return new UnpackError(`unpackBundle: ${step} — reverted to previous state (${errorMessage(err)})`, true);
  }
  return new UnpackError(
    `unpackBundle: ${step} — the previous state could NOT be put back (${errorMessage(err)}; ${revertFailure.message})`,
    false,
  );
}

export async function unpackBundle(bundle: unknown, stores: LiveStores = windowStores()): Promise<UnpackReceipt> {
  assertValidBundle(bundle, 'unpackBundle');
  // Drafts queued by other windows survive the switch. Read before anything is
  // written; the queue is global, so no bundle can replace it.
  const keep = pendingOrphanKeepSet();
  cancelAppStateWrite();
  const records = cardRecordsOf(bundle.localStorage);
  const incoming = kvEntriesToWrite(bundle.localStorage);

  let backup: Map<string, string>;
  try {
    backup = readPerUniverseKv();
  } catch (err) {
    throw new UnpackError(`unpackBundle: cannot read localStorage, aborting before any change (${errorMessage(err)})`, true);
  }
  // The caches hold the live content; kept drafts may exist only in the
  // database, so read those few now in case the stores must be put back.
  const blobsBefore: BlobSnapshot = stores.blobs.snapshotAllBlobs();
  const textBefore = stores.cardText.snapshot();
  try {
    const keptBefore = await stores.blobs.readStoredCardBlobs(keep);
    Object.assign(blobsBefore.cardSvgs, keptBefore.cardSvgs);
    Object.assign(blobsBefore.cardScenes, keptBefore.cardScenes);
  } catch (err) {
    throw new UnpackError(`unpackBundle: cannot read the stored drafts, aborting before any change (${errorMessage(err)})`, true);
  }

  const written = incoming.map(([key]) => key);
  try {
    for (const key of backup.keys()) kvRemove(key);
    for (const [key, value] of incoming) kvSet(key, value);
  } catch (err) {
    throw outcome('localStorage write failed', err, putKvBack(written, backup));
  }

  let blobsReplaced = false;
  try {
    await stores.blobs.restoreAllBlobs(bundle.blobs, keep);
    blobsReplaced = true;
    await stores.cardText.restoreAllCardText(records, keep);
  } catch (err) {
    let revertFailure = putKvBack(written, backup);
    // Each restore is one transaction, so a failed one changed nothing; only a
    // blob store that was already replaced needs its old content back.
    if (blobsReplaced) {
      try {
        await stores.blobs.restoreAllBlobs(blobsBefore, null);
      } catch (putBackErr) {
        console.error('[universes] unpackBundle: could not put the blob store back:', putBackErr);
        revertFailure ??= putBackErr instanceof Error ? putBackErr : new Error(errorMessage(putBackErr));
      }
    }
    throw outcome('blob/card-text restore failed', err, revertFailure);
  }

  return {
    async undo() {
      const kvFailure = putKvBack(written, backup);
      if (kvFailure) throw kvFailure;
      await stores.blobs.restoreAllBlobs(blobsBefore, null);
      await stores.cardText.restoreAllCardText(textBefore, keep);
    },
  };
}

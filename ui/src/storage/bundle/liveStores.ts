// The live stores a bundle is packed from and unpacked into.

import { blobStore, type BlobStore } from '../blobStore';
import { cardTextStore, type CardTextStore } from '../cardTextStore';

export interface LiveStores {
  blobs: Pick<BlobStore, 'snapshotAllBlobs' | 'restoreAllBlobs' | 'readStoredCardBlobs'>;
  cardText: Pick<CardTextStore, 'snapshot' | 'restoreAllCardText'>;
}

export function windowStores(): LiveStores {
  return { blobs: blobStore, cardText: cardTextStore };
}

// The window's blob store and its operations under their usual names.

import { createBlobStore } from './blobStore';

export { createBlobStore, BLOB_KINDS, BLOB_DB_VERSION } from './blobStore';
export type { BlobStore, BlobSnapshot, BlobRecords, BlobKind, OrphanedBlobCounts } from './blobStore';

export const blobStore = createBlobStore();

export const initBlobStore = blobStore.init;
/** Settles once the start-up load has finished, successfully or not. */
export const blobStoreReady: Promise<void> = blobStore.ready;
export const isBlobStoreReady = blobStore.isReady;
export const getCardSvg = blobStore.getCardSvg;
export const getCardScene = blobStore.getCardScene;
export const getIconPhotoBlob = blobStore.getIconPhotoBlob;
export const getCardSvgWithLegacyFallback = blobStore.getCardSvgWithLegacyFallback;
export const getIconPhotoWithLegacyFallback = blobStore.getIconPhotoWithLegacyFallback;
export const setCardSvg = blobStore.setCardSvg;
export const setCardScene = blobStore.setCardScene;
export const setIconPhotoBlob = blobStore.setIconPhotoBlob;
export const deleteCardSvg = blobStore.deleteCardSvg;
export const deleteCardScene = blobStore.deleteCardScene;
export const deleteIconPhotoBlob = blobStore.deleteIconPhotoBlob;
export const deleteIconPhotoWithLegacy = blobStore.deleteIconPhotoWithLegacy;
export const refreshCardBlobs = blobStore.refreshCardBlobs;
export const snapshotAllBlobs = blobStore.snapshotAllBlobs;
export const restoreAllBlobs = blobStore.restoreAllBlobs;
export const deleteOrphanedBlobs = blobStore.deleteOrphanedBlobs;
export const compactBlobStore = blobStore.compactBlobStore;

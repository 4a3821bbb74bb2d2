// The storage warning banner: its texts and when it shows.

import { createCell, sameFields } from './cell';
import { onStorageError } from './storageError';

export interface StorageWarningText {
  icon: string;
  /** Shown in bold. */
  headline: string;
  /** Follows the headline after a space. */
  body: string;
  dismiss: string;
  dismissLabel: string;
}

export function storageWarningText(quotaLike: boolean): StorageWarningText {
  return {
    icon: '⚠',
    headline: quotaLike ? 'Storage is full.' : 'Some changes couldn’t be saved.',
    body: 'Recent changes may not be saved — export this universe now so you don’t lose work.',
    dismiss: '✕',
    dismissLabel: 'Dismiss storage warning',
  };
}

export interface StorageWarningState {
  visible: boolean;
  quotaLike: boolean;
}

export interface StorageWarningModel {
  get(): StorageWarningState;
  subscribe(listener: (s: StorageWarningState) => void): () => void;
  /** Result of an app-state write: a failure shows the banner, a success hides it. */
  appStateWriteResult(ok: boolean): void;
  dismiss(): void;
  /** Starts following this window's storage error reports; returns the stop function. */
  listen(): () => void;
}

export function createStorageWarningModel(): StorageWarningModel {
  const cell = createCell<StorageWarningState>({ visible: false, quotaLike: true }, sameFields);
  const set = cell.set;
  return {
    get: cell.get,
    subscribe: cell.subscribe,
    appStateWriteResult: (ok) => set({ ...cell.get(), visible: !ok }),
    dismiss: () => set({ ...cell.get(), visible: false }),
    listen: () => onStorageError((d) => set({ visible: true, quotaLike: d.quotaLike })),
  };
}

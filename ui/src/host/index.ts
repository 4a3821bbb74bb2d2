// The UI layer's way to the host: commands, events, host detection and the
// typed facility calls.
export type { HostBridge, Unlisten } from './bridge';
export { invoke, isHost, listen } from './client';
export {
  bytesToBase64,
  hostDialog,
  hostEvents,
  hostFs,
  hostProcess,
  hostWindow,
  readFileBytes,
  takePendingVerse,
  toBytes,
} from './facilities';
export type { DirEntry, FileFilter, OpenDialogOptions, SaveDialogOptions, WindowOptions } from './facilities';

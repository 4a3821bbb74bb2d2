// The host services that .verse files need, behind one interface so flows can
// be tested without a host.

import { hostDialog, hostFs, isHost, listen, readFileBytes, takePendingVerse } from '../../host';
import type { SaveDialogOptions as HostSaveOptions } from '../../host';

export interface SaveDialogOptions {
  title: string;
  defaultPath: string;
  filters: { name: string; extensions: string[] }[];
}

export interface VerseHost {
  isHost(): boolean;
  /** The chosen path, or null when cancelled. */
  saveDialog(options: SaveDialogOptions): Promise<string | null>;
  writeTextFile(path: string, text: string): Promise<void>;
  readFileBytes(path: string): Promise<Uint8Array>;
  takePendingVerse(): Promise<string | null>;
  listenVerseOpen(handler: (path: string) => void): Promise<() => void>;
}

const bridgeHost: VerseHost = {
  isHost,
  async saveDialog(options) {
    const path = await hostDialog.save(options satisfies HostSaveOptions);
    return typeof path === 'string' && path !== '' ? path : null;
  },
  async writeTextFile(path, text) {
    await hostFs.writeTextFile(path, text);
  },
  readFileBytes,
  takePendingVerse,
  listenVerseOpen: (handler) =>
    listen<unknown>('verse-open', (payload) => {
      if (typeof payload === 'string') handler(payload);
    }),
};

let current: VerseHost = bridgeHost;

export function verseHost(): VerseHost {
  return current;
}

/** Replaces the host services (tests); null restores the bridge. */
export function setVerseHost(host: VerseHost | null): void {
  current = host ?? bridgeHost;
}

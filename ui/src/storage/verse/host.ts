// The host services that .verse files need, behind one interface so flows can
// be tested without a host.

import { invoke, isHost, listen } from '../../host';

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

function toBytes(answer: unknown): Uint8Array {
  if (answer instanceof Uint8Array) return answer;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  if (Array.isArray(answer)) return Uint8Array.from(answer as number[]);
  throw new Error('read_file_bytes answered something that is not bytes');
}

const bridgeHost: VerseHost = {
  isHost,
  async saveDialog(options) {
    const path = await invoke<string | null>('dialog.save', { ...options });
    return typeof path === 'string' && path !== '' ? path : null;
  },
  async writeTextFile(path, text) {
    await invoke('fs.writeTextFile', { path, contents: text });
  },
  async readFileBytes(path) {
    return toBytes(await invoke<unknown>('read_file_bytes', { path }));
  },
  async takePendingVerse() {
    const path = await invoke<string | null>('take_pending_verse');
    return typeof path === 'string' && path !== '' ? path : null;
  },
  async listenVerseOpen(handler) {
    return listen('verse-open', (payload: unknown) => {
      if (typeof payload === 'string') handler(payload);
    });
  },
};

let current: VerseHost = bridgeHost;

export function verseHost(): VerseHost {
  return current;
}

/** Replaces the host services (tests); null restores the bridge. */
export function setVerseHost(host: VerseHost | null): void {
  current = host ?? bridgeHost;
}

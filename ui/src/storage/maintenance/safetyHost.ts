// The host's file services that rescue copies and backups use, behind one
// interface so that tests can stand in for the host.

import { hostFs, isHost } from '../../host';
import { ensureSafetyCopiesDir } from '../../host/safetyCopies';

export interface SafetyHost {
  isHost(): boolean;
  /** The Safety Copies folder, or null when it cannot be had. */
  folder(): Promise<string | null>;
  /** Names of the entries of a folder. */
  list(path: string): Promise<string[]>;
  mkdir(path: string): Promise<void>;
  /** Durable: the host writes a temporary file, syncs it and renames it into place. */
  writeText(path: string, text: string): Promise<void>;
  readText(path: string): Promise<string>;
  removeFolder(path: string): Promise<void>;
}

const bridgeHost: SafetyHost = {
  isHost,
  folder: ensureSafetyCopiesDir,
  list: async (path) => (await hostFs.readDir(path)).map((e) => e.name),
  mkdir: async (path) => {
    await hostFs.mkdir(path, { recursive: true });
  },
  writeText: async (path, text) => {
    await hostFs.writeTextFile(path, text, { fsync: true });
  },
  readText: (path) => hostFs.readTextFile(path),
  removeFolder: async (path) => {
    await hostFs.remove(path, { recursive: true });
  },
};

let current: SafetyHost = bridgeHost;

export function safetyHost(): SafetyHost {
  return current;
}

/** Replaces the host services (tests); null restores the bridge. */
export function setSafetyHost(host: SafetyHost | null): void {
  current = host ?? bridgeHost;
}

export function joinPath(folder: string, name: string): string {
  return folder.endsWith('/') ? folder + name : `${folder}/${name}`;
}

// An in-memory stand-in for the host's Safety Copies services, with write
// failures on demand.

import type { SafetyHost } from './safetyHost';

export const FOLDER = '/home/someone/.local/share/com.quillfern.lumora/Safety Copies';

export interface MemHost extends SafetyHost {
  files: Map<string, string>;
  folders: Set<string>;
  /** Counts writes; the n-th (from 1) fails while `failWriteAt` is set. */
  writes: number;
  failWriteAt: number | null;
  inHost: boolean;
  noFolder: boolean;
  /** Names directly inside `folder`. */
  namesIn(folder: string): string[];
}

function parentOf(path: string): string {
  return path.slice(0, path.lastIndexOf('/'));
}

export function memHost(): MemHost {
  const h: MemHost = {
    files: new Map(),
    folders: new Set([FOLDER]),
    writes: 0,
    failWriteAt: null,
    inHost: true,
    noFolder: false,
    isHost: () => h.inHost,
    folder: async () => (h.noFolder ? null : FOLDER),
    namesIn(folder) {
      const inside = (p: string): boolean => parentOf(p) === folder;
      return [...[...h.files.keys()].filter(inside), ...[...h.folders].filter(inside)].map((p) => p.slice(folder.length + 1));
    },
    list: async (path) => {
      if (!h.folders.has(path)) throw new Error(`no folder ${path}`);
      return h.namesIn(path);
    },
    mkdir: async (path) => {
      h.folders.add(path);
    },
    writeText: async (path, text) => {
      h.writes++;
      if (h.failWriteAt !== null && h.writes === h.failWriteAt) throw new Error('No space left on device');
      if (!h.folders.has(parentOf(path))) throw new Error(`no folder for ${path}`);
      h.files.set(path, text);
    },
    readText: async (path) => {
      const text = h.files.get(path);
      if (text === undefined) throw new Error(`no file ${path}`);
      return text;
    },
    removeFolder: async (path) => {
      for (const p of [...h.files.keys()]) if (p.startsWith(`${path}/`)) h.files.delete(p);
      for (const p of [...h.folders]) if (p === path || p.startsWith(`${path}/`)) h.folders.delete(p);
    },
  };
  return h;
}

// Typed calls of the host's facilities (windows, events, dialogs, files,
// process) and of the two document commands. Permissions are the host's:
// a window that may not use an operation gets a rejected promise.

import { invoke, invokeWithText } from './client';

/** Bytes as the host answers them: a Uint8Array (or, from older hosts, an array of numbers). */
export function toBytes(answer: unknown): Uint8Array {
  if (answer instanceof Uint8Array) return answer;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  if (Array.isArray(answer) && answer.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)) {
    return Uint8Array.from(answer as number[]);
  }
  throw new Error('the host answered something that is not bytes');
}

export function bytesToBase64(bytes: Uint8Array): string {
  let text = '';
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    text += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(text);
}

const target = (label?: string): Record<string, unknown> => (label === undefined ? {} : { label });

export interface WindowOptions {
  label: string;
  /** A document of our origin: "today", "presenter/index.html?deck=1", … */
  url: string;
  title?: string;
  width?: number;
  height?: number;
  minWidth?: number;
  minHeight?: number;
  resizable?: boolean;
  focus?: boolean;
  fullScreen?: boolean;
}

/** Window operations act on the calling window unless a label names another. */
export const hostWindow = {
  create: (options: WindowOptions) => invoke<null>('window.create', { ...options }),
  close: (label?: string) => invoke<null>('window.close', target(label)),
  setFocus: (label?: string) => invoke<null>('window.setFocus', target(label)),
  setTitle: (title: string, label?: string) => invoke<null>('window.setTitle', { ...target(label), title }),
  setFullScreen: (fullScreen: boolean, label?: string) =>
    invoke<null>('window.setFullScreen', { ...target(label), fullScreen }),
  isFullScreen: (label?: string) => invoke<boolean>('window.isFullScreen', target(label)),
};

export const hostEvents = {
  emit: (event: string, payload?: unknown) => invoke<null>('event.emit', { event, payload }),
  emitTo: (label: string, event: string, payload?: unknown) =>
    invoke<null>('event.emitTo', { target: label, event, payload }),
};

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  multiple?: boolean;
  directory?: boolean;
  filters?: FileFilter[];
  defaultPath?: string;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: FileFilter[];
  defaultPath?: string;
}

/** A picked path joins the file scope for the rest of the run. Cancelling answers null. */
export const hostDialog = {
  open: (options: OpenDialogOptions = {}) => invoke<string | string[] | null>('dialog.open', { ...options }),
  save: (options: SaveDialogOptions = {}) => invoke<string | null>('dialog.save', { ...options }),
  message: (message: string, options: { title?: string; kind?: 'info' | 'warning' | 'error' } = {}) =>
    invoke<null>('dialog.message', { ...options, message }),
};

export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
}

/** Only inside the Safety Copies folder and paths picked in a dialog this run. */
export const hostFs = {
  exists: (path: string) => invoke<boolean>('fs.exists', { path }),
  mkdir: (path: string, options: { recursive?: boolean } = {}) => invoke<null>('fs.mkdir', { path, ...options }),
  readDir: (path: string) => invoke<DirEntry[]>('fs.readDir', { path }),
  readFile: async (path: string) => toBytes(await invoke<unknown>('fs.readFile', { path })),
  readTextFile: (path: string) => invoke<string>('fs.readTextFile', { path }),
  readLines: (path: string) => invoke<string[]>('fs.readLines', { path }),
  writeFile: (path: string, bytes: Uint8Array, options: { append?: boolean } = {}) =>
    invoke<null>('fs.writeFile', { path, base64: bytesToBase64(bytes), ...options }),
  /** `fsync`: the host writes a temporary file, syncs it and renames it over `path`. */
  writeTextFile: (path: string, contents: string, options: { append?: boolean; fsync?: boolean } = {}) =>
    invokeWithText<null>('fs.writeTextFile', { path, ...options }, contents),
  remove: (path: string, options: { recursive?: boolean } = {}) => invoke<null>('fs.remove', { path, ...options }),
};

export const hostProcess = {
  exit: (code = 0) => invoke<null>('process.exit', { code }),
  restart: () => invoke<null>('process.restart'),
};

/** The document the desktop asked us to open, if no window took it yet. */
export async function takePendingVerse(): Promise<string | null> {
  const path = await invoke<unknown>('take_pending_verse');
  return typeof path === 'string' && path !== '' ? path : null;
}

/** The bytes of a document the host delivered through document opening. */
export async function readFileBytes(path: string): Promise<Uint8Array> {
  return toBytes(await invoke<unknown>('read_file_bytes', { path }));
}

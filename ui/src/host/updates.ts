// The host's update facility and the restart that follows an install.

import { invoke, isHost } from './client';

export interface UpdateInfo {
  version: string;
  notes: string | null;
  date: string | null;
}

function asUpdate(answer: unknown): UpdateInfo | null {
  if (!answer || typeof answer !== 'object') return null;
  const a = answer as Record<string, unknown>;
  if (typeof a.version !== 'string' || a.version === '') return null;
  return {
    version: a.version,
    notes: typeof a.notes === 'string' ? a.notes : null,
    date: typeof a.pub_date === 'string' ? a.pub_date : null,
  };
}

export interface UpdateService {
  inHost(): boolean;
  /** A newer version, or null when this one is the latest. */
  check(): Promise<UpdateInfo | null>;
  /** Downloads, verifies and installs the update the last check found. */
  downloadAndInstall(): Promise<void>;
  restart(): Promise<void>;
}

export const hostUpdates: UpdateService = {
  inHost: isHost,
  check: async () => asUpdate(await invoke<unknown>('updater.check')),
  downloadAndInstall: async () => {
    await invoke('updater.downloadAndInstall');
  },
  restart: async () => {
    await invoke('process.restart');
  },
};

export { asUpdate as readUpdateAnswer };

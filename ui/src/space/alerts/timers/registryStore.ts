// Reading and writing the registry key. Only the main window writes it, and
// always the whole array.

import { kvGetJson, kvSet } from '../../../storage/facilities/kv';
import { KEY_TIMER_REGISTRY } from '../../../storage/keys';
import { parseRegistry, type RegistryEntry } from './registry';

export interface RegistryIo {
  read(): RegistryEntry[];
  /** False when the write failed (logged); the stored value is then unchanged. */
  write(entries: readonly RegistryEntry[]): boolean;
}

export const kvRegistry: RegistryIo = {
  read: () => parseRegistry(kvGetJson(KEY_TIMER_REGISTRY)),
  write(entries) {
    try {
      kvSet(KEY_TIMER_REGISTRY, JSON.stringify(entries));
      return true;
    } catch (err) {
      console.warn('[timerAlarm] registry write failed:', err);
      return false;
    }
  },
};

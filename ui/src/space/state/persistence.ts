// Wires the live store to storage: every change schedules a write of the
// whole record, and content changes (cubes aside) restart the lightweight save.

import { appStateWriter, type AppStateWriter, type OnWriteResult } from '../../storage/appStateWrite';
import type { LightweightSave } from '../../storage/saveStatus';
import { serialiseAppState } from './appState';
import type { AppStateStore } from './store';
import type { AppState } from './types';

export function connectAppStatePersistence(
  store: AppStateStore,
  onResult?: OnWriteResult,
  writer: AppStateWriter = appStateWriter,
): () => void {
  const serialise = (): string => serialiseAppState(store.getState());
  return store.subscribe(() => writer.schedule(serialise, onResult));
}

const LIGHTWEIGHT_FIELDS = [
  'globes',
  'icons',
  'signs',
  'spacePorts',
  'templates',
  'orphanCardIds',
  'mindMaps',
] as const satisfies readonly (keyof AppState)[];

export function connectLightweightSave(store: AppStateStore, save: LightweightSave): () => void {
  return store.subscribe((state, previous) => {
    if (LIGHTWEIGHT_FIELDS.some((f) => state[f] !== previous[f])) save.schedule();
  });
}

// A fresh storage world per test: new databases, empty key-value and session
// stores, freshly loaded modules (so guards, caches and the window's universe
// start over) and recorded dialogs instead of real ones.

import { IDBFactory } from 'fake-indexeddb';
import { vi } from 'vitest';
import type { UniverseBundle } from './types';

export async function freshWorld() {
  vi.resetModules();
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  sessionStorage.clear();
  const [registry, fullSave, operations, windowContext, duplicate, blobStore, cardTextStore, cardMeta, switchGuard, saveStatus, keys] =
    await Promise.all([
      import('./registry'),
      import('./fullSave'),
      import('./operations'),
      import('./windowContext'),
      import('./duplicate'),
      import('../blobStore'),
      import('../cardTextStore'),
      import('../../cards/meta'),
      import('../switchGuard'),
      import('../saveStatus'),
      import('../keys'),
    ]);
  await blobStore.initBlobStore();
  await cardTextStore.initCardTextStore();
  const dialogs = {
    alert: vi.fn<(text: string) => void>(),
    confirm: vi.fn<(text: string) => boolean>(() => true),
    reload: vi.fn<() => void>(),
  };
  windowContext.setWindowActions(dialogs);
  return { registry, fullSave, operations, windowContext, duplicate, blobStore, cardTextStore, cardMeta, switchGuard, saveStatus, keys, dialogs };
}

export type World = Awaited<ReturnType<typeof freshWorld>>;

/** App state text with one globe holding `cardIds`, plus any other members given. */
export function appStateText(globeTitle: string, cardIds: string[], extra: Record<string, unknown> = {}): string {
  return JSON.stringify({
    globes: [{ id: `g-${globeTitle}`, title: globeTitle, x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds }],
    icons: [],
    signs: [],
    spacePorts: [],
    templates: [],
    orphanCardIds: [],
    focusedGlobeId: null,
    openedCardId: null,
    ...extra,
  });
}

/** A bundle whose app state has one globe holding the given cards (with their records and drawings). */
export function bundleWithCards(globeTitle: string, cardIds: string[]): UniverseBundle {
  const localStorage: Record<string, string> = { 'lum-app-state': appStateText(globeTitle, cardIds), 'lum-view-mode': 'space' };
  const cardSvgs: Record<string, string> = {};
  const cardScenes: Record<string, string> = {};
  for (const id of cardIds) {
    localStorage[`lum-card-${id}-meta`] = JSON.stringify({ headline: `card ${id}` });
    cardSvgs[id] = `<svg id="${id}"/>`;
    cardScenes[id] = `{"scene":"${id}"}`;
  }
  return { localStorage, blobs: { cardSvgs, cardScenes, iconPhotos: {} } };
}

/** Lines logged at one console level while the test runs. */
export function recordConsole(level: 'info' | 'warn' | 'error') {
  const lines: string[] = [];
  vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
    lines.push(args.map((a) => (a instanceof Error ? a.message : String(a))).join(' '));
  });
  return lines;
}

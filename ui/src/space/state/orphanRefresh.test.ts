import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCardTextStore, type CardTextStore } from '../../storage/cardTextStore';
import { failPutsTo, freshIndexedDb } from '../../storage/blobStore/testing';
import { refreshOrphans, type OrphanIntakeDeps } from './orphans';
import { createAppStateStore } from './store';
import { emptyAppState } from './appState';

const stores: CardTextStore[] = [];
async function started(): Promise<CardTextStore> {
  const s = createCardTextStore();
  stores.push(s);
  await s.init();
  return s;
}

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  freshIndexedDb();
});
afterEach(() => {
  for (const s of stores.splice(0)) s.close();
  vi.restoreAllMocks();
});

/** This window edited tray card "t"; the database holds an older copy. */
async function editedTrayCard() {
  const mine = await started();
  mine.merge('t', { headline: 'stored' });
  await mine.flush();
  mine.merge('t', { headline: 'typed just now' });
  const deps: OrphanIntakeDeps = {
    store: createAppStateStore(emptyAppState({ orphanCardIds: ['t'] })),
    universeId: () => 'u',
    refreshCardText: (id) => mine.refreshCardText(id),
    refreshCardBlobs: async () => false,
    invalidateSummary: () => {},
    flushCardText: () => mine.flush(),
    hasUnsavedCardText: () => mine.hasPendingWrites(),
  };
  return { mine, deps };
}

describe('coming back to the window', () => {
  it('keeps a tray card’s unsaved edit and stores it', async () => {
    const { mine, deps } = await editedTrayCard();
    await refreshOrphans(deps);
    expect(mine.get('t')?.headline).toBe('typed just now');
    expect(mine.hasPendingWrites()).toBe(false);
  });

  it('leaves the edit in place, still unsaved, when storing it fails', async () => {
    const { mine, deps } = await editedTrayCard();
    const undo = failPutsTo('cardText');
    await refreshOrphans(deps);
    undo();
    expect(mine.get('t')?.headline).toBe('typed just now');
    expect(mine.hasPendingWrites()).toBe(true);
  });

  it('still takes in what another window stored once nothing is unsaved here', async () => {
    const { mine, deps } = await editedTrayCard();
    await mine.flush();
    const other = await started();
    other.merge('t', { headline: 'from the drafting window' });
    await other.flush();
    await refreshOrphans(deps);
    expect(mine.get('t')?.headline).toBe('from the drafting window');
  });
});

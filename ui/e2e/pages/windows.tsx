// Test page: a main window with the shell, as the main document starts it,
// plus the card and universe operations a two-window flow needs (the card
// editor and the Index that would call them are not built yet), reachable
// from Playwright as window.windowsPage.

import { createRoot } from 'react-dom/client';
import { flush, get, merge } from '../../src/cards/meta';
import type { CardMeta, CardMetaPatch } from '../../src/cards/meta/types';
import { readAppState } from '../../src/space/state/appState';
import { MainWindow } from '../../src/space/shell/MainWindow';
import { loadDocument } from '../../src/storage/boot/loadDocument';
import { installUnloadFullSave } from '../../src/storage/universes/fullSave';
import { newUniverseBundle, switchToUniverse } from '../../src/storage/universes/operations';
import { createUniverseFromBundle, getActiveUniverseId, getUniverse } from '../../src/storage/universes/registry';
import { getWindowUniverseId } from '../../src/storage/universes/windowContext';

export interface WindowsPage {
  /** The universe this window was loaded with. */
  universeId(): string | null;
  activeId(): string | null;
  card(id: string): CardMeta | undefined;
  editCard(id: string, fields: CardMetaPatch): void;
  flushCards(): Promise<void>;
  makeUniverse(name: string): Promise<string>;
  switchTo(id: string): Promise<void>;
  /** The stored record's card meta entry and app state, for comparisons. */
  stored(id: string): Promise<Record<string, string> | null>;
}

const root = createRoot(document.getElementById('root') as HTMLElement);

void loadDocument({
  inHost: () => false,
  relaunch: async () => {},
  ensureSafetyCopiesDir: async () => null,
  startTodayChannel: () => {},
  showMainWindow(universe) {
    installUnloadFullSave();
    root.render(<MainWindow key={universe.id} universe={universe} initialState={readAppState()} />);
  },
  showDraftWindow: () => {},
  showMindMapWindow: () => {},
});

const page: WindowsPage = {
  universeId: getWindowUniverseId,
  activeId: getActiveUniverseId,
  card: get,
  editCard: (id, fields) => void merge(id, fields),
  flushCards: flush,
  makeUniverse: async (name) => (await createUniverseFromBundle(name, newUniverseBundle())).id,
  switchTo: switchToUniverse,
  stored: async (id) => (await getUniverse(id))?.bundle.localStorage ?? null,
};

(window as unknown as { windowsPage: WindowsPage }).windowsPage = page;

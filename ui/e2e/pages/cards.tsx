// Test page: the main document's real start-up with the shell (and so the
// card overlay), plus the .verse file operations a flow needs.

import { createRoot } from 'react-dom/client';
import { DraftingWindow } from '../../src/cards/drafting/DraftingWindow';
import { readAppState } from '../../src/space/state/appState';
import { MainWindow } from '../../src/space/shell/MainWindow';
import { loadDocument } from '../../src/storage/boot/loadDocument';
import { installUnloadFullSave } from '../../src/storage/universes/fullSave';
import { getActiveUniverseId } from '../../src/storage/universes/registry';
import { openVerseFile } from '../../src/storage/verse/open';
import { saveUniverseToFile } from '../../src/storage/verse/saveToFile';

export interface CardsPage {
  saveToFile(id: string): Promise<void>;
  openFile(text: string, name: string): Promise<void>;
  activeId(): string | null;
}

const root = createRoot(document.getElementById('root') as HTMLElement);

void loadDocument({
  inHost: () => false,
  relaunch: async () => {},
  ensureSafetyCopiesDir: async () => null,
  startTodayChannel: () => {},
  showMainWindow(universe) {
    installUnloadFullSave();
    root.render(<MainWindow universe={universe} initialState={readAppState()} />);
  },
  showDraftWindow: () => root.render(<DraftingWindow initialCardId={new URLSearchParams(location.search).get('card')} />),
  showMindMapWindow: () => {},
});

const page: CardsPage = {
  saveToFile: (id) => saveUniverseToFile(id),
  openFile: (text, name) => openVerseFile(new File([text], name, { type: 'application/json' })),
  activeId: getActiveUniverseId,
};
(window as unknown as { cardsPage: CardsPage }).cardsPage = page;

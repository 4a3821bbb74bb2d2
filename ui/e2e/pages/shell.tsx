// Test page: the main document's real start-up, showing the main window shell.

import { createRoot } from 'react-dom/client';
import { readAppState } from '../../src/space/state/appState';
import { MainWindow } from '../../src/space/shell/MainWindow';
import { loadDocument } from '../../src/storage/boot/loadDocument';
import { installUnloadFullSave } from '../../src/storage/universes/fullSave';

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
  showDraftWindow: () => {},
  showMindMapWindow: () => {},
});

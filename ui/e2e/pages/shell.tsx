// Test page: the main document's real start-up, showing the main window shell.

import { createRoot } from 'react-dom/client';
import { readAppState } from '../../src/space/state/appState';
import { MainWindow } from '../../src/space/shell/MainWindow';
import { shellViews } from '../../src/space/shell/registry';
import type { ShellViews } from '../../src/space/shell/views';
import { loadDocument } from '../../src/storage/boot/loadDocument';
import { installUnloadFullSave } from '../../src/storage/universes/fullSave';
import { installFakeCalendar } from './fakeCalendar';

// `?grids` mounts stand-ins for views a flow only needs present; `?noeditor`
// leaves the card editor out, as a build without it would.
const query = new URLSearchParams(location.search);
const Stand = () => <p>stand-in</p>;
const views: ShellViews = {
  ...shellViews,
  ...(query.has('grids') ? { globeGrid: Stand, mindMapGrid: Stand } : {}),
  ...(query.has('noeditor') ? { cardEditor: undefined } : {}),
};

// `?calendar` connects a fake feed: events from `window.__calendarEvents`,
// the connection held until `window.__calendarGate` (when set) resolves.
if (query.has('calendar')) installFakeCalendar();

const root = createRoot(document.getElementById('root') as HTMLElement);

void loadDocument({
  inHost: () => false,
  relaunch: async () => {},
  ensureSafetyCopiesDir: async () => null,
  startTodayChannel: () => {},
  showMainWindow(universe) {
    installUnloadFullSave();
    root.render(<MainWindow universe={universe} initialState={readAppState()} views={views} />);
  },
  showDraftWindow: () => {},
  showMindMapWindow: () => {},
});

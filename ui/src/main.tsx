import type { ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { StartScreen } from './StartScreen';
import { DraftingWindow } from './cards/drafting/DraftingWindow';
import { FramedBoard } from './mindmap/frame/FramedBoard';
import { readAppState } from './space/state/appState';
import { MainWindow } from './space/shell/MainWindow';
import { whenFontsReady } from './space/shell/styles/fontsReady';
import { ensureSafetyCopiesDir, isHost, relaunchApp } from './storage/boot/hostCalls';
import { loadDocument } from './storage/boot/loadDocument';
import { installUnloadFullSave } from './storage/universes/fullSave';
import { wireVerseOpen } from './storage/verse/open';
import { startTodayChannel } from './calendar/today';

let root: Root | null = null;

function mount(node: ReactNode): void {
  const element = document.getElementById('root');
  if (!element) return;
  root ??= createRoot(element);
  root.render(node);
}

// No text is drawn before the bundled faces are in: nothing jumps, and text
// drawn on canvases is drawn in the right face the first time.
const fontsReady = whenFontsReady();
let settled = false;
function show(node: ReactNode): void {
  settled = true;
  void fontsReady.then(() => mount(node));
}

// Something to look at while start-up runs; replaced once it settles.
void fontsReady.then(() => {
  if (!settled) mount(<StartScreen />);
});

void loadDocument({
  inHost: isHost,
  relaunch: relaunchApp,
  ensureSafetyCopiesDir,
  startTodayChannel,
  showMainWindow(universe) {
    installUnloadFullSave();
    wireVerseOpen();
    show(<MainWindow key={universe.id} universe={universe} initialState={readAppState()} />);
  },
  showDraftWindow: () => show(<DraftingWindow initialCardId={new URLSearchParams(window.location.search).get('card')} />),
  showMindMapWindow: () => show(<FramedBoard search={window.location.search} />),
});

import type { ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { StartScreen } from './StartScreen';
import { FramedBoard } from './mindmap/frame/FramedBoard';
import { readAppState } from './space/state/appState';
import { MainWindow } from './space/shell/MainWindow';
import { ensureSafetyCopiesDir, isHost, relaunchApp } from './storage/boot/hostCalls';
import { loadDocument } from './storage/boot/loadDocument';
import { installUnloadFullSave } from './storage/universes/fullSave';
import { wireVerseOpen } from './storage/verse/open';

let root: Root | null = null;

function mount(node: ReactNode): void {
  const element = document.getElementById('root');
  if (!element) return;
  root ??= createRoot(element);
  root.render(node);
}

// Something to look at while start-up runs; replaced once it settles.
mount(<StartScreen />);

void loadDocument({
  inHost: isHost,
  relaunch: relaunchApp,
  ensureSafetyCopiesDir,
  // The Today channel responder comes with the calendar work.
  startTodayChannel: () => {},
  showMainWindow(universe) {
    installUnloadFullSave();
    wireVerseOpen();
    mount(<MainWindow key={universe.id} universe={universe} initialState={readAppState()} />);
  },
  showDraftWindow: () => mount(<StartScreen />),
  showMindMapWindow: () => mount(<FramedBoard search={window.location.search} />),
});

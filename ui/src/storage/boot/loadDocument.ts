// What the main document does when it loads, for each kind of window.

import { initBlobStore } from '../blobStore';
import { initCardTextStore } from '../cardTextStore';
import { installConsoleTap } from '../index/consoleTap';
import { showBootError } from './bootError';
import { startMainWindow, type MainStartupDeps } from './mainStartup';
import { applyViewModeAttribute, windowKindOf } from './windowKind';

export interface DocumentMounts extends MainStartupDeps {
  showDraftWindow(): void;
  showMindMapWindow(): void;
}

export async function loadDocument(mounts: DocumentMounts, search: string = window.location.search): Promise<void> {
  installConsoleTap();
  applyViewModeAttribute();
  const kind = windowKindOf(search);
  if (kind === 'mindmap') {
    mounts.showMindMapWindow();
    return;
  }
  if (kind === 'draft') {
    try {
      await initBlobStore();
      await initCardTextStore();
      mounts.showDraftWindow();
    } catch (err) {
      console.error('[boot] fatal boot failure:', err);
      showBootError(err);
    }
    return;
  }
  await startMainWindow(mounts);
}

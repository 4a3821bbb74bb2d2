// Test page: the main window's start-up without the shell, plus the universe
// operations a flow needs, reachable from Playwright as window.universesPage.

import { startMainWindow } from '../../src/storage/boot/mainStartup';
import { bundleContentHash } from '../../src/storage/universes/contentHash';
import { getActiveUniverseId, getUniverse, listUniverses } from '../../src/storage/universes/registry';
import { openVerseFile } from '../../src/storage/verse/open';
import { saveUniverseToFile } from '../../src/storage/verse/saveToFile';

export interface UniversesPage {
  /** The id of the universe start-up settled on. */
  booted: Promise<string>;
  saveToFile(id: string): Promise<void>;
  openFile(text: string, name: string): Promise<void>;
  contentHash(id: string): Promise<string>;
  list(): Promise<{ id: string; name: string }[]>;
  activeId(): string | null;
}

const booted = new Promise<string>((resolve) => {
  void startMainWindow({
    inHost: () => false,
    relaunch: async () => {},
    ensureSafetyCopiesDir: async () => null,
    startTodayChannel: () => {},
    showMainWindow: (u) => resolve(u.id),
  });
});

const page: UniversesPage = {
  booted,
  saveToFile: (id) => saveUniverseToFile(id),
  openFile: (text, name) => openVerseFile(new File([text], name, { type: 'application/json' })),
  async contentHash(id) {
    const u = await getUniverse(id);
    if (!u) throw new Error(`no universe ${id}`);
    return bundleContentHash(u.bundle);
  },
  list: async () => (await listUniverses()).map((u) => ({ id: u.id, name: u.name })),
  activeId: getActiveUniverseId,
};

(window as unknown as { universesPage: UniversesPage }).universesPage = page;

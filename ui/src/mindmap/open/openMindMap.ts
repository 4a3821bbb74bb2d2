// Opening a map in the board window. The board reads the app state once when
// it starts, so the pending app-state write is flushed first; a map whose
// board is already open brings that window forward instead of a second board
// whose later save would overwrite the first one's edits.

import { hostWindow, isHost, type WindowOptions } from '../../host';
import { flushAppStateWrite } from '../../storage/appStateWrite';
import { kvGet } from '../../storage/facilities/kv';
import { KEY_VIEW_MODE, readViewMode, type ViewMode } from '../../storage/keys';
import { getWindowUniverseId } from '../../storage/universes/windowContext';

export const BOARD_DOCUMENT = 'mindmap/board2.html';
export const BOARD_WINDOW_TITLE = 'Mind Map — Quillfern';

export interface BoardAddress {
  mapKey: string | null;
  mode: ViewMode;
  universeId: string | null;
  now: number;
}

/** The board's address relative to the main document. */
export function boardAddress(a: BoardAddress): string {
  const q = new URLSearchParams({ lu: '1', mode: a.mode });
  if (a.mapKey) q.set('mapkey', a.mapKey);
  if (a.universeId) q.set('universe', a.universeId);
  q.set('cb', String(a.now));
  return `${BOARD_DOCUMENT}?${q.toString()}`;
}

export function boardWindowOptions(label: string, url: string): WindowOptions {
  return { label, url, title: BOARD_WINDOW_TITLE, width: 1280, height: 900, minWidth: 820, minHeight: 600, resizable: true, focus: true };
}

export interface OpenMindMapDeps {
  flushAppState(): void;
  inHost(): boolean;
  now(): number;
  viewMode(): ViewMode;
  universeId(): string | null;
  createWindow(options: WindowOptions): Promise<unknown>;
  focusWindow(label: string): Promise<unknown>;
  /** Opens an address (relative to the main document) as a browser window without opener. */
  openInBrowser(url: string): void;
  warn(...args: unknown[]): void;
}

export function createOpenMindMap(deps: OpenMindMapDeps): (key: string | null) => Promise<void> {
  // Map key → label of the host window showing it, while that window lives.
  const open = new Map<string, string>();

  const create = async (key: string | null): Promise<void> => {
    const url = boardAddress({ mapKey: key, mode: deps.viewMode(), universeId: deps.universeId(), now: deps.now() });
    if (!deps.inHost()) {
      deps.openInBrowser(url);
      return;
    }
    const label = `mindmap-${deps.now()}`;
    try {
      await deps.createWindow(boardWindowOptions(label, url));
      if (key) open.set(key, label);
    } catch (error) {
      deps.warn('[mindmap] could not open the board window:', error);
      deps.openInBrowser(url);
    }
  };

  return async (key) => {
    try {
      deps.flushAppState();
    } catch (error) {
      deps.warn('[mindmap] could not store the app state before opening the board:', error);
    }
    const label = key ? open.get(key) : undefined;
    if (label !== undefined) {
      try {
        await deps.focusWindow(label);
        return;
      } catch {
        open.delete(key as string); // the window was closed since
      }
    }
    await create(key);
  };
}

export const openMindMap = createOpenMindMap({
  flushAppState: () => void flushAppStateWrite(),
  inHost: isHost,
  now: () => Date.now(),
  viewMode: () => readViewMode(kvGet(KEY_VIEW_MODE)),
  universeId: getWindowUniverseId,
  createWindow: (options) => hostWindow.create(options),
  focusWindow: (label) => hostWindow.setFocus(label),
  openInBrowser: (url) => {
    window.open(new URL(url, document.baseURI).href, '_blank', 'noopener');
  },
  warn: (...args) => console.warn(...args),
});

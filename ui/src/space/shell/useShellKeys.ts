// The main window's global keys put to work: each key action onto the
// window's store, its UI state, the clipboard of copied items and its
// services. The decision of which action a key means is globalKeys'.

import { useCallback, useEffect, useRef, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { copySelection, deleteSelection, pasteSelection, SNOW_GLOBE_ID, type Clipboard } from '../state/ops';
import type { AppStateStore } from '../state/store';
import { installGlobalKeys, type KeyAction } from './globalKeys';
import type { MenuCommand } from './header/menus';
import { escape, type ShellUi } from './uiState';
import type { ShellServices } from './views';

export interface ShellKeyDeps {
  /** The window's current situation, read when a key comes. */
  latest: RefObject<{ ui: ShellUi; cardOpen: boolean; blocked: boolean }>;
  store: AppStateStore;
  photos: Parameters<typeof copySelection>[2];
  services: ShellServices;
  setUi: Dispatch<SetStateAction<ShellUi>>;
  runCommand(command: MenuCommand): void;
  saveNow(): void;
  undo(): boolean;
  redo(): boolean;
  closeCard(): void;
}

export function useShellKeys({ latest, store, photos, services, setUi, runCommand, saveNow, undo, redo, closeCard }: ShellKeyDeps): void {
  const clipboard = useRef<Clipboard | null>(null);

  const runKey = useCallback(
    (action: KeyAction): boolean => {
      const u = latest.current.ui;
      const s = store.getState();
      switch (action) {
        case 'createCard':
        case 'createGlobe':
        case 'togglePalette':
        case 'linePicker':
          runCommand(action);
          return true;
        case 'openSearch':
          setUi((x) => ({ ...x, search: { open: true, query: x.search.query } }));
          return true;
        case 'silenceAlerts':
          return services.silenceAlerts?.(s) ?? false;
        case 'snowGlobe':
          setUi((x) => ({ ...x, snowGlobe: true }));
          return true;
        case 'save':
          saveNow();
          return true;
        case 'undo':
          return undo();
        case 'redo':
          return redo();
        case 'deleteSelection': {
          const out = deleteSelection(s, u.selection, photos);
          if (out.state !== s) store.replace(out.state);
          const selection = out.hideSnowGlobe ? out.selection.filter((id) => id !== SNOW_GLOBE_ID) : out.selection;
          setUi((x) => ({ ...x, selection, snowGlobe: out.hideSnowGlobe ? false : x.snowGlobe }));
          return out.state !== s || out.hideSnowGlobe;
        }
        case 'copy': {
          const copied = copySelection(s, u.selection, photos);
          if (copied) clipboard.current = copied;
          return copied !== null;
        }
        case 'paste': {
          if (!clipboard.current) return false;
          const out = pasteSelection(s, clipboard.current, photos);
          clipboard.current = out.clipboard;
          store.replace(out.state);
          setUi((x) => ({ ...x, selection: out.selection }));
          return true;
        }
        case 'escape': {
          const out = escape(u, latest.current.cardOpen);
          if (out.closeCard) closeCard();
          setUi(out.ui);
          return true;
        }
      }
    },
    [latest, store, photos, services, setUi, runCommand, saveNow, undo, redo, closeCard],
  );

  useEffect(
    () =>
      installGlobalKeys(
        () => ({
          blocked: latest.current.blocked,
          cardOpen: latest.current.cardOpen,
          mindMapGridShown: latest.current.ui.mainView === 'mindMapGrid',
          selectionEmpty: latest.current.ui.selection.length === 0,
        }),
        runKey,
      ),
    [latest, runKey],
  );
}

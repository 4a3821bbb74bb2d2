// Window-level state of the main window: everything the shell shows that is
// not part of the universe's app state record. Pure transitions only; the
// root component pairs them with store operations where focus changes.

import type { ViewMode } from '../../storage/keys';
import { EMPTY_SELECTION, type Selection } from '../state/ops/selection';
import type { TourId } from './tours/tours';

export type MenuId = 'create' | 'view' | 'mm' | 'help' | 'tours';
export type MainView = 'canvas' | 'globeGrid' | 'mindMapGrid';
export type HostKind = 'globe' | 'cube';

export interface AlertPopover {
  hostKind: HostKind;
  hostId: string;
  x: number;
  y: number;
}

export interface ShellDialogs {
  /** "new" for a new icon, else the id of the icon being edited. */
  iconEditor: string | null;
  globeDelete: string | null;
  cubeDelete: string | null;
  whatsNew: boolean;
  shortcuts: boolean;
  calendarHelp: boolean;
  tour: TourId | null;
  elementsPicker: boolean;
  linePicker: boolean;
  alertTray: boolean;
  alertPopover: AlertPopover | null;
}

export interface SearchState {
  open: boolean;
  query: string;
}

export interface ShellUi {
  viewMode: ViewMode;
  still: boolean;
  indexOpen: boolean;
  indexPinned: boolean;
  /** Requests for the problem report since the Index was opened by hand: each one opens it. */
  problemReport: number;
  openMenu: MenuId | null;
  mainView: MainView;
  search: SearchState;
  selection: Selection;
  snowGlobe: boolean;
  palette: boolean;
  dialogs: ShellDialogs;
}

export const NO_DIALOGS: ShellDialogs = {
  iconEditor: null,
  globeDelete: null,
  cubeDelete: null,
  whatsNew: false,
  shortcuts: false,
  calendarHelp: false,
  tour: null,
  elementsPicker: false,
  linePicker: false,
  alertTray: false,
  alertPopover: null,
};

export const CLOSED_SEARCH: SearchState = { open: false, query: '' };

export function initialUi(prefs: { viewMode: ViewMode; still: boolean; indexPinned: boolean }): ShellUi {
  return {
    viewMode: prefs.viewMode,
    still: prefs.still,
    indexOpen: prefs.indexPinned,
    indexPinned: prefs.indexPinned,
    problemReport: 0,
    openMenu: null,
    mainView: 'canvas',
    search: CLOSED_SEARCH,
    selection: EMPTY_SELECTION,
    snowGlobe: false,
    palette: false,
    dialogs: NO_DIALOGS,
  };
}

export function withDialogs(ui: ShellUi, patch: Partial<ShellDialogs>): ShellUi {
  return { ...ui, dialogs: { ...ui.dialogs, ...patch } };
}

/** Dialogs during which Escape leaves the Create palette open. */
export function paletteHeldOpen(ui: ShellUi, cardOpen: boolean): boolean {
  const d = ui.dialogs;
  return cardOpen || d.iconEditor !== null || d.elementsPicker || d.globeDelete !== null || d.cubeDelete !== null;
}

export interface EscapeOutcome {
  ui: ShellUi;
  /** The card editor listens for Escape: the open card closes. */
  closeCard: boolean;
}

/**
 * One press of Escape: the open menu, the Line picker and the dialogs that
 * listen for it close, and so does the Create palette unless one of the
 * dialogs that hold it open is up. The canvas selection is cleared.
 */
export function escape(ui: ShellUi, cardOpen: boolean): EscapeOutcome {
  const keepPalette = paletteHeldOpen(ui, cardOpen);
  return {
    closeCard: cardOpen,
    ui: {
      ...ui,
      openMenu: null,
      palette: keepPalette ? ui.palette : false,
      selection: ui.selection.length === 0 ? ui.selection : EMPTY_SELECTION,
      dialogs: {
        ...ui.dialogs,
        linePicker: false,
        iconEditor: null,
        globeDelete: null,
        cubeDelete: null,
        calendarHelp: false,
        shortcuts: false,
      },
    },
  };
}

/**
 * Turning a grid on closes search and the other grid; the caller also clears
 * the globe and cube focus. Turning it off returns to the canvas.
 */
export function toggleGrid(ui: ShellUi, grid: 'globeGrid' | 'mindMapGrid'): { ui: ShellUi; clearFocus: boolean } {
  if (ui.mainView === grid) return { ui: { ...ui, mainView: 'canvas' }, clearFocus: false };
  return { ui: { ...ui, mainView: grid, search: CLOSED_SEARCH }, clearFocus: true };
}

/** The canvas is not drawn (and not animated) while one of these covers it. */
export function canvasCovered(ui: ShellUi, cardShown: boolean): boolean {
  const d = ui.dialogs;
  return cardShown || d.iconEditor !== null || d.globeDelete !== null || d.cubeDelete !== null;
}

/** Undo and redo are offered only over the space, with no card open. */
export function undoOffered(ui: ShellUi, cardOpen: boolean): boolean {
  return !cardOpen && ui.mainView !== 'mindMapGrid';
}

/** Left inset of the main view while the Index column is shown beside it. */
export const INDEX_WIDTH = 280;
export function indexInset(ui: ShellUi): number {
  return ui.indexOpen && ui.mainView !== 'mindMapGrid' ? INDEX_WIDTH : 0;
}

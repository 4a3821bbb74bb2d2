// Mounting points of the main window. Each view that another part of the app
// supplies (canvas, Index, card editor, pickers, grids …) plugs in here with
// the props the shell hands it; a view that is not registered is simply not
// shown, and the shell never opens a dialog whose view is missing.

import type { ComponentType } from 'react';
import type { RegistryEntry } from '../alerts/timers/registry';
import type { SpaceCanvasProps } from '../canvas/types';
import type { AppState, Id } from '../state/types';
import type { AlertPopover, HostKind } from './uiState';

export type ApplyOp = (op: (s: AppState) => AppState) => void;

/** A jump from the Index: a place in this universe or in another one. */
export interface IndexJumpTarget {
  universeId: string;
  globeId?: Id | null;
  cubeId?: Id | null;
  cardId?: Id | null;
  mindMapKey?: string | null;
}

export interface IndexPanelProps {
  state: AppState;
  universeId: string;
  pinned: boolean;
  /** Counts Help → Report a Problem requests; every new one opens the report (0: none). */
  problemReport: number;
  onPinnedChange(pinned: boolean): void;
  onClose(): void;
  onJump(target: IndexJumpTarget): void;
  onApply: ApplyOp;
}

export interface CardEditorProps {
  cardId: Id;
  /** The card sits in the staging tray. */
  isOrphan: boolean;
  /** The card was just made: its title field takes the focus. */
  justCreated: boolean;
  position: { position: number; total: number } | null;
  onClose(): void;
  onDelete(): void;
  onPlaceOnGlobe(): void;
  onMoveToDifferentGlobe(): void;
  /** Present only when there is a previous / next card. */
  onPrev?: () => void;
  onNext?: () => void;
  /** Hands the card to a drafting window; absent where no such window can open. */
  onDraftInNewWindow?: () => void;
}

export interface IconEditorProps {
  /** null for a new icon. */
  iconId: Id | null;
  state: AppState;
  onApply: ApplyOp;
  onClose(): void;
}

export interface DeleteConfirmProps {
  kind: HostKind;
  id: Id;
  state: AppState;
  onConfirm(deleteCards: boolean): void;
  onCancel(): void;
}

export interface PickerProps {
  state: AppState;
  onApply: ApplyOp;
  onClose(): void;
}

export interface AlertTrayProps {
  state: AppState;
  onClose(): void;
  onOpenCard(cardId: Id): void;
  /** "Go there": focus the card's globe or cube. */
  onFocusHost?(kind: HostKind, id: Id): void;
}

export interface AlertPopoverProps {
  popover: AlertPopover;
  state: AppState;
  onClose(): void;
  onFocusHost?(kind: HostKind, id: Id): void;
}

export interface SearchBarProps {
  state: AppState;
  query: string;
  onQueryChange(query: string): void;
  onClose(): void;
  onOpenCard(cardId: Id): void;
  onFocusHost(kind: HostKind, id: Id): void;
}

export interface GlobeGridProps {
  state: AppState;
  onApply: ApplyOp;
  onFocusHost(kind: HostKind, id: Id): void;
  onOpenCard(cardId: Id): void;
  onRequestDelete(kind: HostKind, id: Id): void;
}

export interface MindMapGridProps {
  state: AppState;
  onOpenMap(key: string): void;
  onNewMap(): void;
  onDeleteMap(key: string): void;
}

/** The PRESENT control of a focused globe or cube. */
export interface PresentSlotProps {
  kind: HostKind;
  id: Id;
  state: AppState;
  onApply: ApplyOp;
}

export interface DockProps {
  state: AppState;
  onOpenAlertTray(): void;
  /** Finished timers of other universes. */
  timerChips?: readonly RegistryEntry[];
  onDismissTimer?(entry: RegistryEntry): void;
  onOpenUniverse?(universeId: string): void;
}

export interface ShellViews {
  canvas?: ComponentType<SpaceCanvasProps>;
  indexPanel?: ComponentType<IndexPanelProps>;
  cardEditor?: ComponentType<CardEditorProps>;
  iconEditor?: ComponentType<IconEditorProps>;
  deleteConfirm?: ComponentType<DeleteConfirmProps>;
  elementsPicker?: ComponentType<PickerProps>;
  linePicker?: ComponentType<PickerProps>;
  alertTray?: ComponentType<AlertTrayProps>;
  alertPopover?: ComponentType<AlertPopoverProps>;
  searchBar?: ComponentType<SearchBarProps>;
  globeGrid?: ComponentType<GlobeGridProps>;
  mindMapGrid?: ComponentType<MindMapGridProps>;
  dock?: ComponentType<DockProps>;
  present?: ComponentType<PresentSlotProps>;
}

/** Services of other parts that are actions rather than views. */
export interface ShellServices {
  /** Opens the mind map board on a map (its own window). */
  openMindMap?: (key: string) => void;
  /** Opens (or brings forward) the Today window. */
  openTodayWindow?: () => void;
  /** Turns off every due alert and highlight; answers whether there was one. */
  silenceAlerts?: (state: AppState) => boolean;
  /** Saves the card and opens it in a drafting window; answers whether the window opened. */
  draftInNewWindow?: (cardId: Id) => Promise<boolean>;
}

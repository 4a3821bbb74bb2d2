// What the canvas is given and what it raises. The root component applies
// operations to its store: `onApply` must run the operation synchronously.

import type { ReactNode } from 'react';
import type { ThemeMode } from '../state/colours';
import type { Dialogs, Selection } from '../state/ops';
import type { AppState, Id } from '../state/types';
import type { DueCards } from '../items/displayColours';

export type HostKind = 'globe' | 'cube';

export interface UniverseChoice {
  id: string;
  name: string;
  /** The universe's theme colour, for its dot. */
  colour: string;
}

export interface CanvasSearch {
  /** The query; the canvas reacts while its trimmed text is not empty. */
  query: string;
  matchedCardIds: ReadonlySet<Id>;
  matchedGlobeIds: ReadonlySet<Id>;
  matchedCubeIds: ReadonlySet<Id>;
  /** Drawn over the gallery (lines, thumbnails, chips). */
  overlay?: ReactNode;
  /** Drawn instead of the gallery (the grouped result grid). */
  replacement?: ReactNode;
}

export interface SpaceCanvasProps {
  state: AppState;
  selection: Selection;
  mode: ThemeMode;
  /** Still mode: every animation stands still. */
  still: boolean;
  /** A card, the icon editor or a delete confirmation is open: the canvas is not drawn. */
  paused: boolean;
  /** Left inset in pixels: 280 while the Index panel is shown, else 0. */
  inset: number;
  snowGlobeShown: boolean;
  search?: CanvasSearch;
  dueCards?: DueCards;
  /** Photo data of photo icons, by icon id. */
  iconPhotos?: ReadonlyMap<Id, string>;
  otherUniverses?: readonly UniverseChoice[];
  dialogs?: Dialogs;

  onApply(op: (s: AppState) => AppState): void;
  onSelectionChange(selection: Selection): void;
  onIconClick?(iconId: Id): void;
  onDeleteGlobe?(globeId: Id): void;
  onDeleteCube?(cubeId: Id): void;
  onOpenAlertPopover?(kind: HostKind, id: Id, x: number, y: number): void;
  onSearchExit?(): void;
  /** Resolves to the target universe's name, or null when the send failed. */
  onSendToUniverse?(kind: HostKind, id: Id, universeId: string): Promise<string | null>;
  /** Resolves to the copy's title, or null when the copy failed. */
  onDuplicateInGallery?(kind: HostKind, id: Id): Promise<string | null>;
  /** The PRESENT control of a focused globe or cube, drawn in its place among the controls. */
  renderPresent?(kind: HostKind, id: Id): ReactNode;
}

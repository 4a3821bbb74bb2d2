// The few whiteboard shapes the rest of the app reads. Scenes are the
// whiteboard's own format; only these fields are relied on.

export interface BoardElement {
  id: string;
  type: string;
  isDeleted?: boolean;
  text?: string;
  fileId?: string | null;
  x?: number;
  y?: number;
  width?: number;
  height?: number;
  version?: number;
  [key: string]: unknown;
}

export interface BoardFile {
  id: string;
  mimeType: string;
  dataURL: string;
  created: number;
  lastRetrieved?: number;
}

export type BoardFiles = Record<string, BoardFile>;

export interface BoardAppState {
  viewBackgroundColor?: string;
  editingTextElement?: unknown;
  newElement?: unknown;
  selectedElementIds?: Readonly<Record<string, boolean>>;
  openDialog?: unknown;
  openMenu?: unknown;
  openPopup?: unknown;
  contextMenu?: unknown;
  [key: string]: unknown;
}

/** What a drawing opens with. */
export interface InitialScene {
  elements: readonly BoardElement[];
  viewBackgroundColor: string;
  files: BoardFiles;
  scrollToContent: boolean;
}

export const DRAWING_BACKGROUND = '#FBFAFC';

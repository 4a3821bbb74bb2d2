// The per-universe app state record and its items. Records are plain JSON:
// operations return new records and never change one in place.

export type Id = string;

export type PresentHeadlineColor = 'white' | 'red' | 'grey';

export interface PresentHeadline {
  text: string;
  color: PresentHeadlineColor;
}

export interface Globe {
  id: Id;
  title: string;
  x: number;
  y: number;
  ringColor: string;
  wireframeColor?: string;
  ringsVisible?: boolean;
  cardIds: Id[];
  private?: boolean;
  shrunk?: boolean;
  presentHeadline?: PresentHeadline;
  attachedIconId?: Id | null;
  moonOfGlobeId?: Id | null;
  moonAngle0?: number;
  orbitPathId?: Id | null;
  orbitPhase?: number;
  dockedToPortId?: Id | null;
  dockSlot?: number;
}

export interface Cube {
  id: Id;
  title: string;
  x: number;
  y: number;
  cardIds: Id[];
  moonOfGlobeId: Id | null;
  moonAngle0: number;
  orbitPathId: Id | null;
  orbitPhase?: number;
  presentHeadline?: PresentHeadline;
}

export type SignColor = 'default' | 'red' | 'gray';

export interface Sign {
  id: Id;
  text: string;
  x: number;
  y: number;
  size: number;
  inFront: boolean;
  color?: SignColor;
  accent?: boolean;
}

export type IconSource = { kind: 'builtin'; key: string } | { kind: 'photo'; dataUrl: string };

export interface Icon {
  id: Id;
  source: IconSource;
  label?: string;
  frameColor: string;
  noBorder?: boolean;
  x: number;
  y: number;
  size?: number;
}

export interface SpacePort {
  id: Id;
  x: number;
  y: number;
  size?: number;
  title?: string;
}

export type TemplateKind =
  | 'calendar-grid'
  | 'week-strip'
  | 'blank-box'
  | 'day-strip'
  | 'music-staff'
  | 'day-x-day'
  | 'orbit'
  | 'xy-graph'
  | 'line'
  | 'todo'
  | 'pop'
  | 'timer';

export interface TodoItem {
  id: Id;
  text: string;
  done: boolean;
}

export type PopTextColor = 'black' | 'white' | 'grey' | 'red';
export type LineVariant = 'plain' | 'left' | 'right' | 'both';

export interface Template {
  id: Id;
  kind: TemplateKind;
  x: number;
  y: number;
  w: number;
  h: number;
  inFront?: boolean;
  // calendar kinds
  month?: number;
  year?: number;
  weekAnchor?: string;
  // "todo"
  todoItems?: TodoItem[];
  // "pop"
  popText?: string;
  popShape?: 'circle';
  popFill?: string;
  popTextColor?: PopTextColor;
  // "timer"
  timerTotalSec?: number;
  timerEndAt?: number | null;
  timerRemainingSec?: number | null;
  // "xy-graph"
  armL?: number;
  armR?: number;
  armU?: number;
  armD?: number;
  // "line"
  lineX1?: number;
  lineY1?: number;
  lineX2?: number;
  lineY2?: number;
  lineVariant?: LineVariant;
}

export type CoreMode = 'text' | 'image' | '3d';

export interface MindMapNode {
  id: Id;
  parentId: Id | null;
  level: number;
  label: string;
  slot: string | null;
  globeId?: Id;
  childMapId?: string;
  mediaRef?: string;
  coreMode?: CoreMode;
  coreImage?: string;
}

export interface MindMap {
  id: string;
  rootId: Id;
  nodes: Record<Id, MindMapNode>;
  title?: string;
}

export type MindMaps = Record<string, MindMap>;

/** The record stored under `lum-app-state`; fields in the order they are written. */
export interface AppState {
  globes: Globe[];
  icons: Icon[];
  signs: Sign[];
  spacePorts: SpacePort[];
  templates: Template[];
  /** Missing in records made by new-universe creation and older versions. */
  cubes?: Cube[];
  orphanCardIds: Id[];
  focusedGlobeId: Id | null;
  focusedCubeId?: Id | null;
  openedCardId: Id | null;
  mindMaps?: MindMaps;
}

/** The eight collections the undo history snapshots. */
export interface ContentSnapshot {
  globes: Globe[];
  icons: Icon[];
  signs: Sign[];
  spacePorts: SpacePort[];
  templates: Template[];
  cubes: Cube[];
  orphanCardIds: Id[];
  mindMaps: MindMaps;
}

export const CONTENT_FIELDS = [
  'globes',
  'icons',
  'signs',
  'spacePorts',
  'templates',
  'cubes',
  'orphanCardIds',
  'mindMaps',
] as const satisfies readonly (keyof ContentSnapshot)[];

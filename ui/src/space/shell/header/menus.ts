// The menus of the header: which entries each shows, with their hints.
// Entries that need the desktop host are left out in a plain browser.

import type { MenuId } from '../uiState';
import { TOURS, type TourAnchor, type TourId } from '../tours/tours';
import type { ToursDone } from '../tours/toursDone';

export type MenuCommand =
  | 'createCard'
  | 'createGlobe'
  | 'createCube'
  | 'newIcon'
  | 'createSign'
  | 'elements'
  | 'linePicker'
  | 'emoji'
  | 'togglePalette'
  | 'daywheel'
  | 'globeGrid'
  | 'mindMapGrid'
  | 'mindMapMaker'
  | 'userGuide'
  | 'universeMap'
  | 'linkCalendar'
  | 'cubePrez'
  | 'whatsNew'
  | 'shortcuts'
  | 'safetyCopies'
  | 'reportProblem';

export type MenuAction = { type: 'command'; command: MenuCommand } | { type: 'tour'; tour: TourId };

export interface MenuEntry {
  label: string;
  hint?: string;
  /** Shown after the label (finished tours). */
  done?: boolean;
  action: MenuAction;
}

export interface Menu {
  id: MenuId;
  label: string;
  anchor?: TourAnchor;
  entries: MenuEntry[];
  /** A line of text under the entries. */
  note?: string;
}

export interface MenuOptions {
  inHost: boolean;
  paletteShown: boolean;
  toursDone: ToursDone;
  version: string;
  /** Commands whose feature is not in this build yet; their entries are left out. */
  missing?: ReadonlySet<MenuCommand>;
}

/** What the main window has plugged in, by the names of its mounting points. */
export interface Mounted {
  views: ReadonlySet<string>;
  services: ReadonlySet<string>;
}

// The mounting point each command needs; a command not listed needs none.
const NEEDS: Partial<Record<MenuCommand, { view: string } | { service: string }>> = {
  newIcon: { view: 'iconEditor' },
  elements: { view: 'elementsPicker' },
  linePicker: { view: 'linePicker' },
  globeGrid: { view: 'globeGrid' },
  mindMapGrid: { view: 'mindMapGrid' },
  reportProblem: { view: 'indexPanel' },
  daywheel: { service: 'openTodayWindow' },
  mindMapMaker: { service: 'openMindMap' },
};

/** The names of the views and services that are plugged in. */
export function mountedOf(views: object, services: object): Mounted {
  const present = (o: object) => new Set(Object.entries(o).filter(([, v]) => v !== undefined).map(([k]) => k));
  return { views: present(views), services: present(services) };
}

/** Commands that would do nothing here because their view or service is not mounted. */
export function missingCommands(mounted: Mounted): Set<MenuCommand> {
  const out = new Set<MenuCommand>();
  for (const [command, need] of Object.entries(NEEDS) as [MenuCommand, { view: string } | { service: string }][]) {
    const there = 'view' in need ? mounted.views.has(need.view) : mounted.services.has(need.service);
    if (!there) out.add(command);
  }
  return out;
}

const cmd = (label: string, command: MenuCommand, hint?: string): MenuEntry =>
  hint === undefined ? { label, action: { type: 'command', command } } : { label, hint, action: { type: 'command', command } };

export function buildMenus(o: MenuOptions): Menu[] {
  const hostOnly = (entry: MenuEntry): MenuEntry[] => (o.inHost ? [entry] : []);
  const missing = o.missing ?? new Set<MenuCommand>();
  const present = (entry: MenuEntry): boolean => entry.action.type !== 'command' || !missing.has(entry.action.command);
  const menus: Menu[] = [
    {
      id: 'create',
      label: 'Create',
      anchor: 'create',
      entries: [
        cmd('Card', 'createCard', '⌘K'),
        cmd('Globe', 'createGlobe', '⌘G'),
        cmd('Cube', 'createCube'),
        cmd('Icon', 'newIcon'),
        cmd('Text', 'createSign'),
        cmd('Elements', 'elements'),
        cmd('Line', 'linePicker', '⌘L'),
        ...hostOnly(cmd('Emoji & Symbols', 'emoji')),
        cmd(o.paletteShown ? 'Hide Pallet' : 'Show Pallet', 'togglePalette', '⌘;'),
      ],
    },
    {
      id: 'view',
      label: 'View',
      entries: [cmd('Daywheel', 'daywheel'), cmd('Globe Grid', 'globeGrid'), cmd('Mind Map Grid', 'mindMapGrid')],
    },
    {
      id: 'mm',
      label: 'Mind Map',
      anchor: 'mm',
      entries: [cmd('Mind Map Maker', 'mindMapMaker'), cmd('Mind Map Grid', 'mindMapGrid')],
    },
    {
      id: 'help',
      label: 'Help',
      anchor: 'help',
      entries: [
        cmd('Open User Guide', 'userGuide'),
        cmd('Universe Map', 'universeMap'),
        cmd('Link Calendar', 'linkCalendar'),
        cmd('Cube Prez', 'cubePrez'),
        cmd('What’s New', 'whatsNew'),
        cmd('Keyboard Shortcuts', 'shortcuts'),
        ...hostOnly(cmd('Show Safety Copies', 'safetyCopies')),
        cmd('Report a Problem', 'reportProblem'),
      ],
      note: `Version ${o.version}`,
    },
    {
      id: 'tours',
      label: 'Tours',
      entries: TOURS.map((t) => ({ label: t.label, done: o.toursDone[t.id] === true, action: { type: 'tour', tour: t.id } })),
    },
  ];
  return menus.map((m) => ({ ...m, entries: m.entries.filter(present) })).filter((m) => m.entries.length > 0);
}

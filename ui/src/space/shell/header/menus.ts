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
}

const cmd = (label: string, command: MenuCommand, hint?: string): MenuEntry =>
  hint === undefined ? { label, action: { type: 'command', command } } : { label, hint, action: { type: 'command', command } };

export function buildMenus(o: MenuOptions): Menu[] {
  const hostOnly = (entry: MenuEntry): MenuEntry[] => (o.inHost ? [entry] : []);
  return [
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
}

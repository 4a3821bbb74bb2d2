// The four guided tours, in menu order. A step may point at a tour anchor and
// may name a picture (a screenshot of the view it describes, by subject).

import { platformWord } from '../../../host/platform';

export type TourId = 'starter' | 'cards' | 'elements' | 'mindmaps';

/** Anchors carried by header elements, plus the two soft anchors of the canvas. */
export type TourAnchor = 'index' | 'create' | 'mm' | 'help' | 'search' | 'mode' | 'pill' | 'canvas' | 'tray';

export interface TourStep {
  /** Stable across reorderings: pictures are looked up by it. */
  id: string;
  anchor?: TourAnchor;
  picture?: string;
  title: string;
  body: string;
}

export interface Tour {
  id: TourId;
  label: string;
  steps: readonly TourStep[];
}

const starter: TourStep[] = [
  { id: 'starter-create', anchor: 'create', picture: 'palette', title: 'Create', body: 'Everything starts here. ⌘K makes a card, ⌘; opens the floating palette.' },
  {
    id: 'starter-card',
    picture: 'card-front',
    title: 'The card',
    body: 'Cards have two halves: write on the left, draw on the right. Drag the line between them to change the split.',
  },
  {
    id: 'starter-tray',
    anchor: 'tray',
    picture: 'tray',
    title: 'The tray',
    body: 'New cards land in the tray at the top of your space. Drag one onto a globe to store it — or drag a box around several to move them together.',
  },
  {
    id: 'starter-globes',
    anchor: 'canvas',
    picture: 'inside-globe',
    title: 'Globes',
    body: "Double-click any globe to go straight inside it — every card up close. That's the move most people miss.",
  },
  { id: 'starter-mode', anchor: 'mode', title: 'Space | Paper', body: 'Same universe, two moods. Dark for thinking, light for reading.' },
  { id: 'starter-search', anchor: 'search', picture: 'search', title: 'Search', body: '⌘F filters everything as you type — cards, globes, cubes, everywhere.' },
  {
    id: 'starter-index',
    anchor: 'index',
    picture: 'index',
    title: 'The Index',
    body: 'Mission control: every universe, every globe, every card. Rename, jump, and duplicate from here.',
  },
  {
    id: 'starter-save-verse',
    anchor: 'index',
    picture: 'save-verse',
    title: 'Save as .verse',
    body: `Your backup: Index → ⋯ → Save as .verse puts a whole universe in a file. ${platformWord('backupOn')}`,
  },
  {
    id: 'starter-autosave',
    anchor: 'pill',
    title: 'Autosave & undo',
    body: 'It saves constantly — this pill tells you. ⌘Z undoes almost anything, so experiments are free.',
  },
  {
    id: 'starter-help',
    anchor: 'help',
    title: 'Help',
    body: 'The full guide, every shortcut, and Report a Problem live here. And try ⌘7 sometime.',
  },
];

const cards: TourStep[] = [
  {
    id: 'cards-card',
    anchor: 'create',
    title: 'The card',
    body: "⌘K makes a card anytime — it's the atom of LUM. Here's everything hiding inside one.",
  },
  { id: 'cards-front', picture: 'card-front', title: 'The front', body: 'Infinite text on the left, infinite drawing space on the right.' },
  {
    id: 'cards-divider',
    picture: 'card-divider',
    title: 'The divider',
    body: 'Drag it left or right — mostly writing, mostly drawing, or anywhere between.',
  },
  {
    id: 'cards-drawing',
    picture: 'card-draw',
    title: 'Drawing',
    body: 'The pencil opens the full drawing space — sketch, diagram, arrows, whatever thinking looks like.',
  },
  {
    id: 'cards-back',
    picture: 'card-back',
    title: 'The back',
    body: 'Flip a card over (the ⇄ button) for tags, search phrases, and dates — everything that helps ⌘F find it later.',
  },
  {
    id: 'cards-alert-set',
    picture: 'alert-set',
    title: 'Set an alert',
    body: 'On the back, give a card a date and time — Alert (red) or Highlight (yellow).',
  },
  {
    id: 'cards-alert-fired',
    picture: 'alert-fired',
    title: 'When it fires',
    body: "At that moment the card's globe wears that ring until you clear it. ⌘8 silences all alerts in a universe.",
  },
  {
    id: 'cards-writing',
    title: 'While writing',
    body: '⌘B for bold, ⌘Z / ⇧⌘Z for undo and redo. It autosaves, but ⌘S works if it feels good.',
  },
  { id: 'cards-walk', title: 'Walk your cards', body: 'With a card open, ← and → walk through cards like slides. ⌃-scroll (or pinch) zooms.' },
  {
    id: 'cards-where',
    anchor: 'tray',
    picture: 'tray',
    title: 'Where cards live',
    body: 'Done? Drag it to a globe — or leave it in the tray as your inbox. Both are right.',
  },
];

const elements: TourStep[] = [
  {
    id: 'elements-intro',
    anchor: 'create',
    title: 'Elements',
    body: 'Cards hold thoughts. Elements shape the space around them — find them under Create → Elements.',
  },
  {
    id: 'elements-sign',
    picture: 'el-sign',
    title: 'Text signs',
    body: 'Create → Text drops a sign in space — big words for titles, zones, loud reminders. Black, red, or gray; any size.',
  },
  {
    id: 'elements-pop',
    picture: 'el-pop',
    title: 'Pop!',
    body: "Pop! is a neon circle that sits behind things — instant emphasis your eye can't miss.",
  },
  {
    id: 'elements-todo',
    picture: 'el-todo',
    title: 'To-Do List',
    body: 'A real checklist living right in your universe — next to the work it describes.',
  },
  {
    id: 'elements-timer',
    picture: 'el-timer',
    title: 'Timer',
    body: "The Timer counts down in space and follows you across universes until it's done.",
  },
  {
    id: 'elements-orbit',
    picture: 'el-orbit',
    title: 'Orbit',
    body: 'The Orbit element puts items in motion around a center — great for cycles and priorities.',
  },
  {
    id: 'elements-xy',
    picture: 'el-xy',
    title: 'X & Y',
    body: 'X & Y gives you a two-axis grid — effort vs. impact, urgent vs. important, anything vs. anything.',
  },
  {
    id: 'elements-calendar',
    picture: 'el-calendar',
    title: 'Calendars',
    body: 'Calendar elements can show your real events — connected read-only from Google, Outlook, or iCloud.',
  },
  {
    id: 'elements-tie',
    title: 'Tie it together',
    body: 'Emojis, lines, and arrows finish the picture — Create → Emoji & Symbols, or ⌘L for lines.',
  },
];

const mindmaps: TourStep[] = [
  {
    id: 'mindmaps-intro',
    anchor: 'mm',
    title: 'Mind maps',
    body: 'Mind maps get their own space — the Maker opens in its own window, right from here.',
  },
  {
    id: 'mindmaps-overview',
    picture: 'mm-overview',
    title: 'A thinking space in 3D',
    body: 'Everything grows from the Core Topic at the center. Drag to rotate, scroll to zoom.',
  },
  { id: 'mindmaps-core', picture: 'mm-core', title: 'The core', body: 'Make the core text, an image, or a 3D image — Create → Core.' },
  {
    id: 'mindmaps-chain',
    picture: 'mm-chain',
    title: 'Chain your ideas',
    body: 'Enter creates an idea. Tab creates one AND goes a level deeper — chains that keep up with your thinking.',
  },
  {
    id: 'mindmaps-palette',
    picture: 'mm-palette',
    title: 'The palette',
    body: 'The floating palette switches your view — Atlas, 2D, titles on or off, and the grid.',
  },
  {
    id: 'mindmaps-views',
    picture: 'mm-views',
    title: 'Same map, many ways',
    body: 'Atlas wraps the labels around your map in 3D; 2D flattens it into a radial you can read at a glance.',
  },
  {
    id: 'mindmaps-around',
    title: 'Getting around',
    body: 'Drag to rotate, scroll to zoom. Wander freely — looking around never changes your map. (Create → Reset All is different: it clears the map for a fresh start.)',
  },
  {
    id: 'mindmaps-grid',
    picture: 'mm-grid',
    title: 'Finding your maps',
    body: 'Mind Map Grid lists every map — gallery maps and the ones living on your globes.',
  },
  {
    id: 'mindmaps-think',
    title: 'Think first, organize later',
    body: "Maps save with your universe like everything else. That's the point.",
  },
];

export const TOURS: readonly Tour[] = [
  { id: 'starter', label: 'Starter Tour', steps: starter },
  { id: 'cards', label: 'Cards Tour', steps: cards },
  { id: 'elements', label: 'Elements Tour', steps: elements },
  { id: 'mindmaps', label: 'Mind Maps Tour', steps: mindmaps },
];

export function tourById(id: TourId): Tour {
  const tour = TOURS.find((t) => t.id === id);
  if (!tour) throw new Error(`tourById: no tour ${id}`);
  return tour;
}

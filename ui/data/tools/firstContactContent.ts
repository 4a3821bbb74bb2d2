// The words and layout of the starter universe "First Contact". The drawings
// are built from these by firstContactPage.ts with the whiteboard component.

export const UNIVERSE = {
  id: '5f1c0a7e93d24b68',
  name: 'First Contact',
  createdAt: '2026-06-30T09:00:00.000Z',
};

/** Fixed creation time of the starter cards (milliseconds). */
export const CARD_TIME = Date.parse('2026-06-30T09:00:00.000Z');

export interface CardText {
  id: string;
  headline: string;
  /** Paragraphs of the writing side; each becomes a <p>. */
  paragraphs: string[];
  tags: string[];
  searchPhrases: string;
  /** Key of the drawing in firstContactPage.ts, or null for a text-only card. */
  drawing: string | null;
}

export const GLOBE_CARDS: CardText[] = [
  {
    id: 'c-fc01-3b9d2e',
    headline: 'Welcome to Lumora',
    paragraphs: [
      'This is a universe: a dark canvas where your thoughts can spread out instead of piling up.',
      'You are reading a card. Cards live on globes like this one, and every card has two sides: words here, a drawing on the other side.',
      'Use the arrows at the bottom of the card to walk through this globe. Seven short cards, and you know your way around.',
    ],
    tags: ['welcome', 'start'],
    searchPhrases: 'hello, first steps, how to begin',
    drawing: null,
  },
  {
    id: 'c-fc02-8a41f7',
    headline: 'Globes hold your cards',
    paragraphs: [
      'A globe gathers up to 28 cards around one topic. Give it a name, a ring colour, and drag it wherever it belongs.',
      'Double-click a globe to open it and see all of its cards at once. Click a card to read or edit it.',
      'Make a new globe from the Create menu, then drop cards onto it.',
    ],
    tags: ['globes'],
    searchPhrases: 'globe, topic, group cards',
    drawing: 'globe',
  },
  {
    id: 'c-fc03-d27c10',
    headline: 'Write on the front',
    paragraphs: [
      'The writing side of a card takes a headline and as much text as you like: lists, bold words, quick notes, long thoughts.',
      'It saves as you type. There is no save button to forget.',
    ],
    tags: ['cards', 'writing'],
    searchPhrases: 'write, text, headline, notes',
    drawing: 'write',
  },
  {
    id: 'c-fc04-5e06b9',
    headline: 'Draw on the other side',
    paragraphs: [
      'Press Draw to flip the card to its whiteboard: shapes, arrows, free lines, text and pictures.',
      'When you close the whiteboard, the card keeps a picture of your drawing, so it shows on the card everywhere you meet it.',
    ],
    tags: ['cards', 'drawing'],
    searchPhrases: 'draw, sketch, whiteboard, picture',
    drawing: 'draw',
  },
  {
    id: 'c-fc05-94f3a8',
    headline: 'Tag it, find it',
    paragraphs: [
      'The back of a card holds tags, search phrases and an alert.',
      'Tags and phrases help search find the card later, even when you no longer remember its title. An alert lights up the card’s globe at the moment you choose.',
    ],
    tags: ['search', 'tags', 'alerts'],
    searchPhrases: 'find, search, tag, reminder, alert',
    drawing: 'find',
  },
  {
    id: 'c-fc06-1c7e55',
    headline: 'The staging tray',
    paragraphs: [
      'A new card that is not on any globe waits in the staging tray at the bottom of the window.',
      'Drag it onto a globe or a cube when you know where it belongs. Nothing is lost while it waits.',
    ],
    tags: ['cards', 'tray'],
    searchPhrases: 'orphan cards, unfiled, staging, tray',
    drawing: 'tray',
  },
  {
    id: 'c-fc07-e80d42',
    headline: 'Keep a .verse backup',
    paragraphs: [
      'Everything stays on this computer. The Index lists every universe you keep; from its ⋯ menu, Save as .verse puts a whole universe into one file.',
      'Keep those files somewhere safe, and open one with "Open a .verse file" to bring a universe back or to share it.',
    ],
    tags: ['backup', 'index'],
    searchPhrases: 'save, backup, export, file, verse',
    drawing: 'verse',
  },
];

export const CUBE_CARDS: CardText[] = [
  {
    id: 'c-fc08-6fa219',
    headline: 'Cubes hold six',
    paragraphs: [
      'A cube is a small box of up to six cards, one on each face. Use it for a short sequence: steps, a plan, a little story.',
      'Drop a cube near a globe to let it orbit as a moon.',
    ],
    tags: ['cubes'],
    searchPhrases: 'cube, six cards, sequence, moon',
    drawing: 'cube',
  },
  {
    id: 'c-fc09-b3d8c7',
    headline: 'Present it',
    paragraphs: [
      'Open a cube or a globe and press Present: its cards become slides in a window of their own.',
      'Turn the cube, unpack it into a grid, and click a card to show it full size. Escape steps back out.',
    ],
    tags: ['cubes', 'present'],
    searchPhrases: 'present, slides, presenter, show',
    drawing: 'present',
  },
];

export const GLOBE = {
  id: 'g-fc1-7d2e94b1',
  title: 'START-HERE',
  x: 0.3672,
  y: 0.2641,
  ringColor: '#4A7AE8',
  wireframeColor: '#4A7AE8',
  ringsVisible: true,
};

export const CUBE = {
  id: 'cube-fc4-a5c3e017',
  title: 'Cube',
  x: 0.3664,
  y: 0.5042,
  moonAngle0: -0.5661,
};

export const SIGNS = [
  { id: 's1-fc-title-a1k2', text: 'FIRST CONTACT', x: 0.58, y: 0.06, size: 64, inFront: false, color: 'default' },
  { id: 's2-fc-start-b7q3', text: '← Start here: double-click the globe', x: 0.47, y: 0.24, size: 22, inFront: true, color: 'red', accent: true },
  { id: 's3-fc-arrow-c4m8', text: '⬆️', x: 0.352, y: 0.39, size: 33, inFront: false },
  { id: 's4-fc-cube-d9x1', text: 'A cube: six cards, one per face', x: 0.42, y: 0.5, size: 20, inFront: true, color: 'default' },
  { id: 's5-fc-drag-e2w6', text: 'Drag anything.\nDouble-click to open.', x: 0.62, y: 0.36, size: 22, inFront: false, color: 'default' },
  { id: 's6-fc-todo-f5t0', text: 'Create To-Do Lists →', x: 0.5, y: 0.74, size: 19, inFront: true, color: 'default' },
  { id: 's7-fc-index-g8p4', text: 'Index: every universe, globe and card', x: 0.7, y: 0.18, size: 18, inFront: false, color: 'gray' },
  { id: 's8-fc-save-h3r7', text: 'Ctrl+S or ⌘S saves right now', x: 0.7, y: 0.92, size: 18, inFront: false, color: 'gray' },
];

export const POP = {
  id: 'tpl-fcpop-6e1b3a',
  kind: 'pop',
  x: 0.1,
  y: 0.12,
  w: 175,
  h: 175,
  inFront: true,
  popText: 'WELCOME!',
  popShape: 'circle',
  popFill: '#ffff00',
  popTextColor: 'black',
};

export const TODO = {
  id: 'tpl2-fc-todo-k4v9',
  kind: 'todo',
  x: 0.72,
  y: 0.74,
  w: 350,
  h: 120,
  inFront: false,
  todoItems: [
    { id: 'td1-fc-todo-m2a1', text: 'Do this', done: false },
    { id: 'td2-fc-todo-n6b5', text: 'Do that', done: false },
    { id: 'td3-fc-todo-p9c8', text: 'Do the other thing', done: false },
  ],
};

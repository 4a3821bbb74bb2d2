// How each picture subject is set up on screen. A shot starts from the seeded
// universe freshly loaded and returns the part of the window to keep (null:
// the whole window).

import type { Page } from 'playwright-core';
import type { Box } from './framing';

export const WAIT = { timeout: 30_000 };

export interface ShotContext {
  /** The app's address (the built documents). */
  url: string;
  mode: 'space' | 'paper';
  /** Loads the main window afresh with `patch` merged into its stored app state. */
  load(page: Page, patch?: Record<string, unknown>): Promise<void>;
}

export type Shot = (page: Page, ctx: ShotContext) => Promise<Box | null>;

/** The elements shown one at a time, right of the starter globe, with fixed ids. */
const AT = { x: 0.55, y: 0.3, inFront: false };
export const ELEMENTS = {
  sign: { id: 'sign-tour-ideas', text: 'BIG IDEAS', x: 0.55, y: 0.35, size: 72, inFront: false, color: 'red' },
  pop: { id: 'tpl-tour-pop', kind: 'pop', ...AT, w: 180, h: 180, popText: 'LAUNCH!', popShape: 'circle', popFill: '#ff2d95', popTextColor: 'white' },
  todo: {
    id: 'tpl-tour-todo',
    kind: 'todo',
    ...AT,
    w: 300,
    h: 150,
    todoItems: [
      { id: 'td-tour-1', text: 'Book the venue', done: true },
      { id: 'td-tour-2', text: 'Send the invites', done: false },
      { id: 'td-tour-3', text: 'Order the banners', done: false },
    ],
  },
  timer: { id: 'tpl-tour-timer', kind: 'timer', ...AT, w: 170, h: 170, timerTotalSec: 1500, timerEndAt: null, timerRemainingSec: 1080 },
  orbit: { id: 'tpl-tour-orbit', kind: 'orbit', ...AT, w: 440, h: 280 },
  calendar: { id: 'tpl-tour-calendar', kind: 'calendar-grid', ...AT, x: 0.6, y: 0.45, w: 620, h: 400, month: 2, year: 2026 },
  xy: { id: 'tpl-tour-xy', kind: 'xy-graph', ...AT, w: 300, h: 300, armL: 150, armR: 150, armU: 150, armD: 150 },
};

/** Fixed ids of the starter universe's cards and of the picture map. */
export const IDS = {
  firstCard: 'c-fc01-3b9d2e',
  thirdCard: 'c-fc03-d27c10',
  map: 'map:tour-launch',
} as const;

const boxOf = async (page: Page, selector: string): Promise<Box> => {
  const el = page.locator(selector).first();
  await el.waitFor({ state: 'visible', ...WAIT });
  const box = await el.boundingBox();
  if (!box) throw new Error(`${selector} is not on screen`);
  return box;
};

const union = (a: Box, b: Box): Box => {
  const x = Math.min(a.x, b.x);
  const y = Math.min(a.y, b.y);
  return { x, y, width: Math.max(a.x + a.width, b.x + b.width) - x, height: Math.max(a.y + a.height, b.y + b.height) - y };
};

/** Lets transitions and the canvas's first frames finish. */
const settle = (page: Page, ms = 600) => page.waitForTimeout(ms);

/** Opens a card the way a user finds it: from its globe's row in the Globe Grid. */
async function openCard(page: Page, ctx: ShotContext, cardId: string): Promise<void> {
  await ctx.load(page);
  await page.getByRole('button', { name: 'View', exact: true }).click();
  await page.getByRole('menuitem', { name: 'Globe Grid' }).click();
  const card = page.locator(`[data-index-card="${cardId}"]`);
  await card.waitFor(WAIT);
  const box = await card.boundingBox();
  if (!box) throw new Error(`card ${cardId} is not on screen`);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.getByRole('dialog', { name: 'Card' }).waitFor(WAIT);
  await settle(page);
}

const cardBox = (page: Page) => boxOf(page, '[role="dialog"][aria-label="Card"]');

/** Globes are drawn on a shared surface: their orbs are placeholders that only mark where they lie. */
async function firstGlobeCentre(page: Page): Promise<{ x: number; y: number }> {
  const orb = page.locator('[data-drop-globe]').first();
  await orb.waitFor({ state: 'attached', ...WAIT });
  return orb.evaluate((el) => {
    const b = el.getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
  });
}

/** Shows one element alone beside the starter globe, so its picture is about it. */
async function elementBox(page: Page, ctx: ShotContext, template: Record<string, unknown>): Promise<Box> {
  await ctx.load(page, { signs: [], templates: [template] });
  await settle(page);
  return boxOf(page, `[data-template="${String(template.id)}"]`);
}

async function flipToBack(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Flip to back' }).click();
  await page.locator('section[aria-label="Card back"][aria-hidden="false"]').waitFor(WAIT);
  await settle(page);
}

/** An alert at 9:00 on the fixed day, an hour and a half before the fixed clock. */
async function setAlert(page: Page): Promise<void> {
  await page.getByLabel('Alert date').fill('2026-03-18');
  await page.getByLabel('Alert hour').selectOption('9');
  await page.getByLabel('Alert minute').selectOption('0');
  await page.getByLabel('Alert AM or PM').selectOption({ index: 0 });
  await page.getByRole('button', { name: 'Alert', exact: true }).click();
  await settle(page);
}

// ---- mind map board ----

interface Projectable {
  clone(): { project(camera: unknown): { x: number; y: number } };
}
interface BoardHandle {
  stage: { view: { pickables: { kind: string; slotId: string; position: Projectable }[] } | null; camera: unknown };
}

async function openBoard(page: Page, ctx: ShotContext): Promise<void> {
  await page.goto(`${ctx.url}/mindmap/board2.html?lu=1&mapkey=${encodeURIComponent(IDS.map)}&cb=1&mode=${ctx.mode}`);
  await page.waitForFunction(() => (window as unknown as { __mindmapBoard?: unknown }).__mindmapBoard !== undefined, undefined, WAIT);
  await settle(page, 1800);
}

async function emptySlots(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const board = (window as unknown as { __mindmapBoard: BoardHandle }).__mindmapBoard;
    return (board.stage.view?.pickables ?? []).filter((p) => p.kind === 'empty').map((p) => p.slotId);
  });
}

async function clickSlot(page: Page, slotId: string): Promise<void> {
  await settle(page, 800);
  const point = await page.evaluate((id) => {
    const board = (window as unknown as { __mindmapBoard: BoardHandle }).__mindmapBoard;
    const p = (board.stage.view?.pickables ?? []).find((x) => x.slotId === id && x.kind !== 'orb');
    if (!p) return null;
    const v = p.position.clone().project(board.stage.camera);
    return { x: ((v.x + 1) / 2) * window.innerWidth, y: ((1 - v.y) / 2) * window.innerHeight };
  }, slotId);
  if (!point) throw new Error(`slot ${slotId} is not shown`);
  await page.mouse.click(point.x, point.y);
  await page.locator('input.mm-input').waitFor(WAIT);
}

const IDEAS = ['Audience', 'Story', 'Budget', 'Timeline', 'Channels', 'Partners'];

/** Six ideas around the core, and a chain three deep under the first. */
async function growMap(page: Page): Promise<void> {
  const slots = await emptySlots(page);
  // Spread the ideas over the ring rather than bunching them on one side.
  const step = Math.max(1, Math.floor(slots.length / IDEAS.length));
  for (const [i, idea] of IDEAS.entries()) {
    await clickSlot(page, slots[i * step]);
    await page.locator('input.mm-input').fill(idea);
    await page.keyboard.press('Enter');
  }
  await settle(page, 1500);
}

async function chainUnderNewIdea(page: Page): Promise<void> {
  const slots = await emptySlots(page);
  await clickSlot(page, slots[slots.length - 1]);
  for (const text of ['Research', 'Interviews', 'Ten customers']) {
    await page.locator('input.mm-input').fill(text);
    await page.keyboard.press('Tab');
  }
  await settle(page, 2000);
}

async function paletteOpen(page: Page): Promise<void> {
  if (!(await page.locator('.mm-palette').isVisible())) {
    await page.locator('.mm-menu-head', { hasText: 'Create' }).click();
    await page.locator('.mm-menu-item', { hasText: /Pallet/ }).click();
  }
  await page.locator('.mm-palette').waitFor({ state: 'visible', ...WAIT });
  await settle(page, 800);
}

/** The palette's buttons sit on a circle: Atlas, Titles, grid, 2D; their labels follow their state. */
const palButton = (page: Page, which: 'atlas' | 'flat') => page.locator('.mm-palette > .mm-pal-btn').nth(which === 'atlas' ? 0 : 3);

/** The subjects the main window shows, in the order they are taken (each on a freshly loaded window). */
export const MAIN_SHOTS: Record<string, Shot> = {
  palette: async (page) => {
    await page.keyboard.press('Control+;');
    const palette = await boxOf(page, '[role="toolbar"][aria-label="Create palette"]');
    await settle(page);
    return union(palette, await boxOf(page, '[data-tour-anchor="create"]'));
  },
  'el-sign': async (page, ctx) => {
    await ctx.load(page, { signs: [ELEMENTS.sign], templates: [] });
    const sign = page.getByText(ELEMENTS.sign.text, { exact: true });
    await sign.waitFor(WAIT);
    await settle(page);
    const box = await sign.boundingBox();
    if (!box) throw new Error('the sign is not on screen');
    return box;
  },
  'el-pop': (page, ctx) => elementBox(page, ctx, ELEMENTS.pop),
  'el-todo': (page, ctx) => elementBox(page, ctx, ELEMENTS.todo),
  'el-timer': (page, ctx) => elementBox(page, ctx, ELEMENTS.timer),
  'el-orbit': (page, ctx) => elementBox(page, ctx, ELEMENTS.orbit),
  'el-xy': (page, ctx) => elementBox(page, ctx, ELEMENTS.xy),
  'el-calendar': (page, ctx) => elementBox(page, ctx, ELEMENTS.calendar),
  search: async (page) => {
    await page.keyboard.press('Control+f');
    await page.getByRole('textbox', { name: 'Search' }).fill('card');
    await settle(page, 900);
    return null;
  },
  index: async (page) => {
    await page.getByRole('button', { name: 'Index', exact: true }).click();
    await settle(page);
    return null;
  },
  'save-verse': async (page) => {
    await page.getByRole('button', { name: 'Index', exact: true }).click();
    await page.locator('.lum-index-more').first().click();
    await page.getByRole('menuitem', { name: /Save as \.verse/ }).waitFor(WAIT);
    await settle(page);
    const menu = await boxOf(page, '.lum-index-menu');
    return union(menu, await boxOf(page, '.lum-index-more'));
  },
  'inside-globe': async (page) => {
    const c = await firstGlobeCentre(page);
    await page.mouse.dblclick(c.x, c.y);
    await settle(page, 1200);
    // The globe's cards gather in the middle of the window.
    return { x: 340, y: 170, width: 600, height: 340 };
  },
  'card-front': async (page, ctx) => {
    await openCard(page, ctx, IDS.firstCard);
    return cardBox(page);
  },
  'card-divider': async (page, ctx) => {
    await openCard(page, ctx, IDS.firstCard);
    const d = await boxOf(page, '.lum-card-divider');
    const card = await cardBox(page);
    const x = d.x + d.width / 2;
    const y = d.y + d.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(card.x + card.width * 0.55, y, { steps: 8 });
    await page.mouse.up();
    await settle(page);
    return card;
  },
  'card-draw': async (page, ctx) => {
    await openCard(page, ctx, IDS.firstCard);
    await page.getByRole('button', { name: 'Draw', exact: true }).click();
    await page.getByRole('dialog', { name: 'Drawing editor' }).waitFor(WAIT);
    await settle(page, 1000);
    return null;
  },
  'card-back': async (page, ctx) => {
    await openCard(page, ctx, IDS.firstCard);
    await flipToBack(page);
    return cardBox(page);
  },
  'alert-set': async (page, ctx) => {
    await openCard(page, ctx, IDS.thirdCard);
    await flipToBack(page);
    await setAlert(page);
    return cardBox(page);
  },
  // Relies on the alert set just before: the globe wears its ring after a reload.
  'alert-fired': async (page) => {
    const c = await firstGlobeCentre(page);
    await settle(page, 1000);
    return { x: c.x - 160, y: c.y - 110, width: 320, height: 220 };
  },
  tray: async (page) => {
    for (const title of ['Call the printer', 'Venue ideas', 'Draft the invite']) {
      await page.keyboard.press('Control+k');
      const headline = page.getByRole('textbox', { name: 'Headline' });
      await headline.waitFor(WAIT);
      await headline.fill(title);
      await page.keyboard.press('Escape');
      await page.getByRole('dialog', { name: 'Card' }).waitFor({ state: 'detached', ...WAIT });
    }
    await settle(page);
    return boxOf(page, '[data-tray]');
  },
  'mm-grid': async (page) => {
    await page.getByRole('button', { name: 'View', exact: true }).click();
    await page.getByRole('menuitem', { name: 'Mind Map Grid' }).click();
    await page.getByRole('region', { name: 'Mind Map Grid' }).waitFor(WAIT);
    await settle(page, 1000);
    return null;
  },
};

/** The subjects of the mind map board, taken in this order on one board. */
export const BOARD_SHOTS: Record<string, Shot> = {
  'mm-overview': async (page, ctx) => {
    await openBoard(page, ctx);
    await growMap(page);
    return null;
  },
  'mm-core': async (page) => {
    await page.locator('.mm-menu-head', { hasText: 'Create' }).click();
    await settle(page, 400);
    const list = await boxOf(page, '.mm-menu-list:not([hidden])');
    return union(list, await boxOf(page, '.mm-core'));
  },
  'mm-chain': async (page) => {
    await page.keyboard.press('Escape');
    await page.mouse.click(5, 400);
    await chainUnderNewIdea(page);
    return null;
  },
  'mm-palette': async (page) => {
    // Back to the whole map.
    await page.locator('button.mm-crumb').first().click();
    await settle(page, 1500);
    await paletteOpen(page);
    return null;
  },
  'mm-views': async (page) => {
    await paletteOpen(page);
    await palButton(page, 'flat').click();
    await settle(page, 1500);
    return null;
  },
};

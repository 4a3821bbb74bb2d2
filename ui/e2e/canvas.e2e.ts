import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { PNG } from 'pngjs';
import { checkPageErrorsPerTest, launchBrowser, startDevServer, watchPageErrors, type RunningServer } from './harness';
import { emptyAppState } from '../src/space/state/appState';
import type { AppState, Globe } from '../src/space/state/types';

// A 1200 × 856 window: the stage is 1600 × 1066.67 units at scale 0.75, 56 px from the top.
const VIEW = { width: 1200, height: 856 };
const S = 0.75;
const TOP = 56;
const STAGE_H = 800 / S;
const screen = (ux: number, uy: number) => ({ x: ux * S, y: TOP + uy * S });
const norm = (x: number, y: number) => screen(x * 1600, y * STAGE_H);

function appState(partial: Partial<AppState>): AppState {
  return emptyAppState({ cubes: [], focusedCubeId: null, ...partial });
}

const globe = (id: string, x: number, y: number, extra: Partial<Globe> = {}): Globe => ({
  id,
  title: id,
  x,
  y,
  ringColor: '#9298A3',
  cardIds: [],
  ...extra,
});

checkPageErrorsPerTest();

describe('space canvas gestures', () => {
  let browser: Browser;
  let server: RunningServer;

  beforeAll(async () => {
    server = await startDevServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(state: AppState, headlines: Record<string, string> = {}, snowGlobe = false, still = false): Promise<Page> {
    const context = await browser.newContext({ viewport: VIEW });
    await context.addInitScript((f) => {
      (window as unknown as { __canvasFixture: unknown }).__canvasFixture = f;
    }, { state, headlines, snowGlobe, still });
    const page = await watchPageErrors(context).newPage();
    await page.goto(`${server.url}/e2e/pages/canvas.html`);
    await page.waitForFunction(() => !!window.__canvas && !!document.querySelector('.lum-canvas'));
    return page;
  }

  const read = (page: Page) => page.evaluate(() => window.__canvas!.state());
  const selection = (page: Page) => page.evaluate(() => [...window.__canvas!.selection()].sort());

  async function drag(page: Page, from: { x: number; y: number }, to: { x: number; y: number }, steps = 8) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps });
    await page.mouse.up();
  }

  async function centreOf(page: Page, selector: string) {
    const box = await page.locator(selector).boundingBox();
    if (!box) throw new Error(`no ${selector}`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }

  it('a moon dragged by 3 px is a click: it is freed where it is drawn and focused', async () => {
    const page = await open(
      appState({ globes: [globe('host', 0.3, 0.5), globe('moon', 0.9, 0.9, { moonOfGlobeId: 'host', moonAngle0: 0, shrunk: true })] }),
    );
    const at = await centreOf(page, '[data-drop-globe="moon"]');
    await drag(page, at, { x: at.x + 3, y: at.y }, 2);
    const s = await read(page);
    expect(s.focusedGlobeId).toBe('moon');
    const moon = s.globes.find((g) => g.id === 'moon')!;
    expect(moon.moonOfGlobeId).toBeNull();
    // Freed at its drawn place on the host's circle (109 units from the host), not its stored (0.9, 0.9).
    const dx = moon.x * 1600 - 0.3 * 1600;
    const dy = moon.y * STAGE_H - 0.5 * STAGE_H;
    expect(Math.hypot(dx, dy)).toBeGreaterThan(100);
    expect(Math.hypot(dx, dy)).toBeLessThan(118);
    await expect(page.locator('.lum-focused--globe').count()).resolves.toBe(1);
    await page.close();
  });

  it('a globe released over a free port slot and another globe’s ring docks at the port', async () => {
    // Slot 2 of a port at the stage centre lies 75 units down-right of it.
    const slot = { x: 800 + 75 * Math.SQRT1_2, y: STAGE_H / 2 + 75 * Math.SQRT1_2 };
    const page = await open(
      appState({
        spacePorts: [{ id: 'port', x: 0.5, y: 0.5 }],
        globes: [globe('host', (slot.x + 100) / 1600, slot.y / STAGE_H), globe('mover', 0.15, 0.2)],
      }),
    );
    await drag(page, norm(0.15, 0.2), screen(slot.x, slot.y), 12);
    const mover = (await read(page)).globes.find((g) => g.id === 'mover')!;
    expect(mover).toMatchObject({ dockedToPortId: 'port', dockSlot: 2 });
    expect(mover.moonOfGlobeId ?? null).toBeNull();
    await page.close();
  });

  it('while a globe is dragged the rest of the gallery holds still; its own moon keeps circling', async () => {
    const page = await open(
      appState({
        globes: [
          globe('a', 0.3, 0.5),
          globe('am', 0.9, 0.9, { moonOfGlobeId: 'a', moonAngle0: 0, shrunk: true }),
          globe('b', 0.7, 0.5),
          globe('bm', 0.9, 0.9, { moonOfGlobeId: 'b', moonAngle0: 0, shrunk: true }),
        ],
      }),
    );
    const arms = () =>
      page.evaluate(() =>
        Object.fromEntries(
          ['am', 'bm'].map((id) => [id, document.querySelector(`[data-drop-globe="${id}"]`)!.closest('.lum-moon')!.querySelector<HTMLElement>('.lum-moon__arm')!.style.transform]),
        ),
      );
    const from = norm(0.7, 0.5);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 40, from.y + 10, { steps: 4 });
    const held = await arms();
    await page.waitForTimeout(600);
    const later = await arms();
    expect(later.am).toBe(held.am);
    expect(later.bm).not.toBe(held.bm);

    await page.mouse.up();
    await page.waitForTimeout(600);
    expect((await arms()).am).not.toBe(held.am);
    await page.close();
  });

  it.each([
    { host: 'globe', focus: { globes: [globe('g', 0.5, 0.5, { cardIds: ['a', 'b', 'c'] })], focusedGlobeId: 'g' }, cards: (s: AppState) => s.globes[0].cardIds },
    {
      host: 'cube',
      focus: { cubes: [{ id: 'k', title: 'k', x: 0.5, y: 0.5, cardIds: ['a', 'b', 'c'] }], focusedCubeId: 'k' },
      cards: (s: AppState) => s.cubes![0].cardIds,
    },
  ])('the unpacked $host reorders its cards by dragging a tile and opens one on a click', async ({ focus, cards }) => {
    const page = await open(emptyAppState({ cubes: [], ...focus } as Partial<AppState>));
    await page.locator('button', { hasText: 'UNPACK' }).click();
    const tile = (id: string) => `.lum-grid-tile:has([data-card="${id}"])`;
    const first = await centreOf(page, tile('a'));
    const last = (await page.locator(tile('c')).boundingBox())!;
    await drag(page, first, { x: last.x + last.width * 0.75, y: last.y + last.height / 2 });
    expect(cards(await read(page))).toEqual(['b', 'c', 'a']);

    await page.locator(tile('b')).click();
    expect((await read(page)).openedCardId).toBe('b');
    await page.close();
  });

  it('a thin rubber band clears the selection; Shift adds and a plain band replaces', async () => {
    const page = await open(appState({ globes: [globe('a', 0.2, 0.3), globe('b', 0.5, 0.3), globe('c', 0.8, 0.3)] }));
    const around = (x: number, y: number) => [norm(x - 0.08, y - 0.12), norm(x + 0.08, y + 0.12)] as const;
    const [a0, a1] = around(0.2, 0.3);
    await drag(page, a0, a1);
    expect(await selection(page)).toEqual(['a']);
    // A lone gallery globe has no highlight of its own: the dashed box shows what is picked.
    await expect.poll(() => page.locator('.lum-selection-box').count()).toBe(1);

    await page.keyboard.down('Shift');
    const [b0, b1] = around(0.5, 0.3);
    await drag(page, b0, b1);
    await page.keyboard.up('Shift');
    expect(await selection(page)).toEqual(['a', 'b']);

    const [c0, c1] = around(0.8, 0.3);
    await drag(page, c0, c1);
    expect(await selection(page)).toEqual(['c']);

    // 15 × 200 px: too narrow to select anything, so it clears.
    const start = norm(0.5, 0.75);
    await drag(page, start, { x: start.x + 15, y: start.y - 200 });
    expect(await selection(page)).toEqual([]);
    await page.close();
  });

  it('the snow globe moves with a banded selection that holds it', async () => {
    const page = await open(appState({ globes: [globe('a', 0.3, 0.3)] }), {}, true);
    const snowAt = () => centreOf(page, '.lum-snow-body');
    const before = await snowAt();
    await drag(page, norm(0.2, 0.15), norm(0.6, 0.62));
    expect(await selection(page)).toHaveLength(2);
    const from = norm(0.3, 0.3);
    await drag(page, from, { x: from.x + 120, y: from.y + 60 }, 10);
    const after = await snowAt();
    expect(after.x - before.x).toBeCloseTo(120, -1);
    expect(after.y - before.y).toBeCloseTo(60, -1);
    const a = (await read(page)).globes[0];
    expect(a.x * 1600 * S).toBeCloseTo(0.3 * 1600 * S + 120, -1);
    await page.close();
  });

  it('a tray card dragged sideways selects by marquee; dragged downward it is carried onto a globe', async () => {
    const cards = ['t1', 't2', 't3', 't4'];
    const page = await open(appState({ globes: [globe('g', 0.5, 0.6)], orphanCardIds: cards }), { t1: 'One', t2: 'Two', t3: 'Three', t4: 'Four' });
    const c1 = await centreOf(page, '[data-tray-card="t1"]');
    const c3 = await centreOf(page, '[data-tray-card="t3"]');
    await page.mouse.move(c1.x, c1.y);
    await page.mouse.down();
    await page.mouse.move(c3.x, c3.y + 4, { steps: 8 });
    // The dashed box spans exactly from the press to the pointer.
    const box = await page.locator('.lum-marquee').boundingBox();
    expect(box).not.toBeNull();
    expect(Math.abs(box!.x - c1.x)).toBeLessThan(4);
    expect(Math.abs(box!.y - c1.y)).toBeLessThan(4);
    expect(Math.abs(box!.x + box!.width - c3.x)).toBeLessThan(4);
    await page.mouse.up();
    await expect(page.locator('.lum-tray-card.is-selected').count()).resolves.toBe(3);
    await expect(page.locator('.lum-tray__count').textContent()).resolves.toBe('3 selected · drag any to move all');
    await expect(read(page).then((s) => s.openedCardId)).resolves.toBeNull();

    const c4 = await centreOf(page, '[data-tray-card="t4"]');
    const target = await centreOf(page, '[data-drop-globe="g"]');
    await page.mouse.move(c4.x, c4.y);
    await page.mouse.down();
    await page.mouse.move(c4.x, c4.y + 120, { steps: 6 });
    await expect(page.locator('.lum-card-ghost').textContent()).resolves.toContain('Four');
    await page.mouse.move(target.x, target.y, { steps: 8 });
    await page.mouse.up();
    const s = await read(page);
    expect(s.globes[0].cardIds).toEqual(['t4']);
    expect(s.orphanCardIds).toEqual(['t1', 't2', 't3']);
    await page.close();
  });

  it('three tray cards dropped on a globe holding 27 leave two selected with a toast', async () => {
    const held = Array.from({ length: 27 }, (_, i) => `h${i}`);
    const page = await open(appState({ globes: [globe('g', 0.5, 0.6, { cardIds: held })], orphanCardIds: ['t1', 't2', 't3'] }));
    await page.keyboard.down('Shift');
    for (const id of ['t1', 't2', 't3']) await page.locator(`[data-tray-card="${id}"]`).click();
    await page.keyboard.up('Shift');
    await expect(page.locator('.lum-tray-card.is-selected').count()).resolves.toBe(3);

    await drag(page, await centreOf(page, '[data-tray-card="t1"]'), await centreOf(page, '[data-drop-globe="g"]'), 12);
    await expect(page.locator('.lum-toast').textContent()).resolves.toBe('2 cards didn’t fit — Globe is full (28).'.replace('’', "'"));
    const s = await read(page);
    expect(s.globes[0].cardIds).toHaveLength(28);
    expect(s.globes[0].cardIds[27]).toBe('t1');
    expect(s.orphanCardIds).toEqual(['t2', 't3']);
    const selected = await page.locator('.lum-tray-card.is-selected').evaluateAll((els) => els.map((e) => e.getAttribute('data-tray-card')));
    expect(selected).toEqual(['t2', 't3']);
    await page.close();
  });

  it('a moon passing its host’s title leaves every letter of the title as it was drawn', async () => {
    const host = globe('host', 0.3, 0.5, { title: 'Host Globe Title' });
    // Just past straight below its host, the moon's rings cross the host's title.
    const moon = globe('moon', 0.9, 0.9, { title: 'Moon', moonOfGlobeId: 'host', moonAngle0: 0.6 * Math.PI, shrunk: true });
    const centre = norm(0.3, 0.5);
    // The title's row, under the orb.
    const clip = { x: centre.x - 100, y: centre.y + 68, width: 200, height: 24 };
    const near = (png: PNG, i: number) => png.data[i] + png.data[i + 1] + png.data[i + 2] > 3 * 120;
    const shot = async (state: AppState) => {
      const page = await open(state, {}, false, true);
      // Painted once the title's letters are there.
      let png = new PNG();
      await expect
        .poll(async () => {
          png = PNG.sync.read(await page.screenshot({ clip }));
          let n = 0;
          for (let i = 0; i < png.data.length; i += 4) if (near(png, i)) n++;
          return n;
        }, { timeout: 20_000 })
        .toBeGreaterThan(30);
      await page.close();
      return png;
    };
    const alone = await shot(appState({ globes: [host] }));
    const passed = await shot(appState({ globes: [host, moon] }));
    // The letters and the pixel around each: a line crossing the title shows there.
    const { width, height } = alone;
    const zone = new Set<number>();
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) {
        if (!near(alone, (y * width + x) * 4)) continue;
        for (let dy = -1; dy <= 1; dy++)
          for (let dx = -1; dx <= 1; dx++) if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height) zone.add((y + dy) * width + x + dx);
      }
    let letters = 0;
    let kept = 0;
    for (const p of zone) {
      const i = p * 4;
      letters++;
      if (Math.abs(passed.data[i] - alone.data[i]) + Math.abs(passed.data[i + 1] - alone.data[i + 1]) + Math.abs(passed.data[i + 2] - alone.data[i + 2]) < 60) kept++;
    }
    // Drawn over the title, the moon's rings changed about a fifth of these.
    expect(kept / letters).toBeGreaterThan(0.93);
  });
});

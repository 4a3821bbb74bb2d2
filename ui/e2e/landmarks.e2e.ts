import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { PNG } from 'pngjs';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';
import { emptyAppState } from '../src/space/state/appState';
import type { AppState, Globe } from '../src/space/state/types';

// Signs, icons, ports and Elements made and edited with real gestures in the
// main window, then read back from storage after a reload.

const SHELL_PAGE = '/e2e/pages/shell.html';
const CANVAS_PAGE = '/e2e/pages/canvas.html';
// The machine is shared and slow: the first page load transforms the sources.
const DEADLINE = { timeout: 40_000 };
const LOAD = { timeout: 120_000 };

checkPageErrorsPerTest();

/** A 400 × 200 PNG: left half red, right half blue, so the crop shows which part was kept. */
function photoPng(): Buffer {
  const png = new PNG({ width: 400, height: 200 });
  for (let y = 0; y < 200; y++)
    for (let x = 0; x < 400; x++) {
      const i = (y * 400 + x) * 4;
      png.data[i] = x < 200 ? 220 : 20;
      png.data[i + 1] = 30;
      png.data[i + 2] = x < 200 ? 20 : 220;
      png.data[i + 3] = 255;
    }
  return PNG.sync.write(png);
}

type Stored = AppState;

describe('landmarks and Elements', () => {
  const suite = browserSuite();

  async function openShell(): Promise<Page> {
    const context = await suite.context();
    await acceptTermsBeforeBoot(context);
    const page = await context.newPage();
    page.setDefaultTimeout(60_000);
    page.on('dialog', (d) => void d.accept());
    await page.goto(suite.url + SHELL_PAGE, LOAD);
    await page.locator('.lum-header').waitFor(DEADLINE);
    await page.locator('[data-drop-globe]').first().waitFor({ state: 'attached', ...DEADLINE });
    return page;
  }

  const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as Stored);

  async function create(page: Page, entry: string) {
    await page.getByRole('button', { name: 'Create' }).click();
    // Entries with a shortcut carry it in their name ("Line ⌘L").
    await page.getByRole('menuitem', { name: new RegExp(`^${entry}\\b`) }).first().click();
  }

  async function centre(page: Page, selector: string) {
    const box = await page.locator(selector).first().boundingBox();
    if (!box) throw new Error(`no ${selector}`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }

  async function drag(page: Page, from: { x: number; y: number }, to: { x: number; y: number }) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 12 });
    await page.mouse.up();
  }

  async function reload(page: Page) {
    // Leaving the page writes the state; the reload reads it back.
    await page.reload(LOAD);
    await page.locator('.lum-header').waitFor(DEADLINE);
  }

  it('a sign is created in editing, typed into, resized, and survives a reload', async () => {
    const page = await openShell();
    await create(page, 'Text');
    const field = page.getByRole('textbox', { name: 'Sign text' });
    await field.waitFor(DEADLINE);
    await page.keyboard.type('LAUNCH\nPAD');
    await page.keyboard.press('Control+Enter');
    await expect.poll(async () => (await stored(page)).signs?.find((s) => s.text === 'LAUNCH\nPAD')?.size, DEADLINE).toBe(56);
    const sign = page.locator('.lum-sign').filter({ hasText: 'LAUNCH' });
    await sign.hover();
    const handle = sign.locator('.lum-resize');
    const at = await handle.boundingBox();
    if (!at) throw new Error('no handle');
    await drag(page, { x: at.x + 6, y: at.y + 6 }, { x: at.x + 120, y: at.y + 90 });
    await expect.poll(async () => (await stored(page)).signs.find((s) => s.text === 'LAUNCH\nPAD')!.size, DEADLINE).toBeGreaterThan(56);
    const size = (await stored(page)).signs.find((s) => s.text === 'LAUNCH\nPAD')!.size;
    await reload(page);
    expect(await page.locator('.lum-sign__text').filter({ hasText: 'LAUNCH' }).innerText()).toBe('LAUNCH\nPAD');
    expect((await stored(page)).signs.find((s) => s.text === 'LAUNCH\nPAD')!.size).toBe(size);
  });

  it('an icon gets a photo from the file chooser, two globes attach by dragging, and a delete is undone with its photo', async () => {
    const page = await openShell();
    // The starter's pop sits where a new icon lands: select it and delete it first.
    await page.locator('[data-pop]').first().click();
    await page.keyboard.press('Delete');
    await expect.poll(() => page.locator('[data-pop]').count(), DEADLINE).toBe(0);
    await create(page, 'Icon');
    await page.getByRole('dialog', { name: 'New Topic Icon' }).waitFor(DEADLINE);
    const chooser = page.waitForEvent('filechooser');
    await page.getByText('Choose image…').click();
    await (await chooser).setFiles({ name: 'wide.png', mimeType: 'image/png', buffer: photoPng() });
    await page.getByText('Photo will be auto-cropped to a square. Drag-to-reframe comes in a future update.').waitFor(DEADLINE);
    await page.getByRole('button', { name: 'Create Icon' }).click();
    const photo = page.locator('.lum-icon .lum-icon__photo');
    await photo.waitFor(DEADLINE);
    const src = await photo.getAttribute('src');
    expect(src).toMatch(/^data:image\/jpeg;base64,/);
    // The 200² middle of the picture: half red, half blue, decoded back in the page.
    const halves = await page.evaluate(async (url) => {
      const img = new Image();
      img.src = url;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d')!;
      g.drawImage(img, 0, 0);
      const px = (x: number) => [...g.getImageData(x, img.height / 2, 1, 1).data.slice(0, 3)];
      return { w: img.width, h: img.height, left: px(10), right: px(img.width - 10) };
    }, src!);
    expect([halves.w, halves.h]).toEqual([200, 200]);
    expect(halves.left[0]).toBeGreaterThan(150);
    expect(halves.right[2]).toBeGreaterThan(150);

    await expect.poll(async () => (await stored(page)).icons?.length ?? 0, DEADLINE).toBeGreaterThan(0);
    const iconId = (await stored(page)).icons.at(-1)!.id;
    const free = async () => (await stored(page)).globes.filter((g) => !g.attachedIconId && !g.moonOfGlobeId && !g.orbitPathId && !g.dockedToPortId);
    for (let n = (await free()).length; n < 2; n++) await page.getByRole('button', { name: 'globe +' }).click();
    await expect.poll(async () => (await free()).length, DEADLINE).toBeGreaterThanOrEqual(2);
    const globes = (await free()).slice(0, 2);
    for (const g of globes) {
      const from = await centre(page, `[data-drop-globe="${g.id}"]`);
      const to = await centre(page, `[data-icon="${iconId}"]`);
      await drag(page, from, to);
      await expect.poll(async () => (await stored(page)).globes.find((x) => x.id === g.id)?.attachedIconId, DEADLINE).toBe(iconId);
    }

    await page.locator(`[data-icon="${iconId}"]`).click();
    await page.getByRole('dialog', { name: 'Edit Icon' }).getByRole('button', { name: 'Delete' }).click();
    await expect.poll(async () => (await stored(page)).icons.some((i) => i.id === iconId), DEADLINE).toBe(false);
    await page.keyboard.press('Control+z');
    await expect.poll(async () => (await stored(page)).icons.some((i) => i.id === iconId), DEADLINE).toBe(true);
    await expect.poll(() => page.locator(`[data-icon="${iconId}"] .lum-icon__photo`).getAttribute('src'), DEADLINE).toBe(src);
    await reload(page);
    expect(await page.locator(`[data-icon="${iconId}"] .lum-icon__photo`).getAttribute('src')).toBe(src);
    const after = await stored(page);
    expect(globes.map((g) => after.globes.find((x) => x.id === g.id)?.attachedIconId)).toEqual([iconId, iconId]);
  });

  it('every Element is placed from the picker, edited, and survives a reload', async () => {
    const page = await openShell();
    const before = new Set((await stored(page)).templates.map((t) => t.id));
    const kinds = ['calendar-grid', 'week-strip', 'day-x-day', 'day-strip', 'orbit', 'xy-graph', 'music-staff', 'todo', 'pop', 'timer'];
    const place = async (kind: string) => {
      await create(page, 'Elements');
      await page.getByRole('dialog', { name: 'Elements' }).waitFor(DEADLINE);
      await page.locator(`[data-element="${kind}"]`).click();
    };
    // The timer lands on the same free spot as the pop: it comes last, after the pop is edited.
    for (const kind of kinds.filter((k) => k !== 'timer')) await place(kind);
    await create(page, 'Line');
    await page.getByRole('button', { name: 'Arrow left' }).click();
    const made = async () => (await stored(page)).templates.filter((t) => !before.has(t.id));
    const id = async (kind: string) => (await made()).find((t) => t.kind === kind)!.id;
    await expect.poll(async () => (await made()).length, DEADLINE).toBe(kinds.length);

    // To-do: type two items.
    const todo = page.locator(`[data-template="${await id('todo')}"]`);
    await todo.getByTitle('Click to edit').first().click();
    await page.keyboard.type('water plants');
    await page.keyboard.press('Enter');
    await page.keyboard.type('call home');
    await page.keyboard.press('Escape');
    await todo.getByTitle('Check off').first().click();
    // Pop: text by double click, then a fill from its panel.
    const popId = await id('pop');
    const pop = page.locator(`[data-template="${popId}"] [data-pop]`);
    await pop.dblclick();
    await page.keyboard.type('GO!');
    await page.keyboard.press('Enter');
    await pop.click();
    await page.getByRole('button', { name: 'Fill: Acid Green' }).click();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.lum-pop__panel').count(), DEADLINE).toBe(0);
    await place('timer');
    await expect.poll(async () => (await made()).map((t) => t.kind).sort(), DEADLINE).toEqual([...kinds, 'line'].sort());
    // Timer: set 0 h 2 m 5 s.
    const timer = page.locator(`[data-template="${await id('timer')}"]`);
    await timer.getByRole('button', { name: 'Set' }).click();
    await timer.getByLabel('m', { exact: true }).fill('2');
    await timer.getByLabel('s', { exact: true }).fill('5');
    await timer.getByRole('button', { name: 'Set timer' }).click();

    await expect
      .poll(async () => {
        const mine = await made();
        const t = (k: string) => mine.find((x) => x.kind === k)!;
        return {
          todo: t('todo').todoItems?.map((i) => [i.text, i.done]),
          pop: [t('pop').popText, t('pop').popFill],
          timer: t('timer').timerTotalSec,
          line: t('line').lineVariant,
        };
      }, DEADLINE)
      .toEqual({ todo: [['water plants', true], ['call home', false]], pop: ['GO!', '#9fff00'], timer: 125, line: 'left' });

    await reload(page);
    expect(await page.locator(`[data-template="${popId}"] [data-pop]`).innerText()).toBe('GO!');
    expect(await page.locator('[data-timer-digits]').innerText()).toBe('2:05');
    expect(await page.locator(`[data-template="${await id('todo')}"] .lum-todo__text`).allInnerTexts()).toEqual(['water plants', 'call home']);
    expect(await page.locator('[data-head="1"]').getAttribute('visibility')).toBe('visible');
    expect(await page.locator('[data-staff]').count()).toBe(2);
    expect(await page.locator('.lum-daystrip__label').count()).toBe(17);
  });
});

describe('space ports', () => {
  const suite = browserSuite();

  const globe = (id: string, x: number, y: number, extra: Partial<Globe> = {}): Globe => ({ id, title: id, x, y, ringColor: '#9298A3', cardIds: [], ...extra });

  it('a globe dragged onto a collar docks there and is drawn 275 units out on a port of size 480', async () => {
    const state = emptyAppState({
      cubes: [],
      globes: [globe('g1', 0.15, 0.2), globe('held', 0.9, 0.9, { dockedToPortId: 'sp', dockSlot: 0 })],
      spacePorts: [{ id: 'sp', x: 0.55, y: 0.55, size: 480, title: 'Harbour' }],
    });
    const context = await suite.context({ viewport: { width: 1200, height: 856 } });
    await context.addInitScript((f) => {
      (window as unknown as { __canvasFixture: unknown }).__canvasFixture = f;
    }, { state });
    const page = await context.newPage();
    await page.goto(`${suite.url}${CANVAS_PAGE}`, LOAD);
    await page.waitForFunction(() => !!window.__canvas && !!document.querySelector('.lum-port'));
    expect(await page.locator('.lum-port__title').innerText()).toBe('Harbour');
    expect(await page.locator('[data-slot="sp:0"]').getAttribute('class')).toContain('is-held');

    const box = async (sel: string) => {
      const b = (await page.locator(sel).boundingBox())!;
      return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    };
    const from = await box('[data-drop-globe="g1"]');
    const slot = await box('[data-slot="sp:1"]');
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(slot.x, slot.y, { steps: 12 });
    await page.mouse.up();
    await expect.poll(() => page.evaluate(() => window.__canvas!.state().globes.find((g) => g.id === 'g1')), DEADLINE).toMatchObject({ dockedToPortId: 'sp', dockSlot: 1 });

    // Drawn up-right of the port's centre at 275 units (scale 0.75 on this window).
    const port = await box('.lum-port');
    await expect
      .poll(async () => {
        const g = await box('[data-drop-globe="g1"]');
        return [Math.round((g.x - port.x) / 0.75 / Math.SQRT1_2), Math.round((port.y - g.y) / 0.75 / Math.SQRT1_2)];
      }, DEADLINE)
      .toEqual([275, 275]);
    await context.close();
  });
});

// The drawing editor in the built app, served under the host's
// content-security policy, with real pointer and key input.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import {
  checkPageErrorsPerTest,
  hostContentSecurityPolicy,
  launchBrowser,
  startDevServer,
  startStaticServer,
  watchPageErrors,
  type RunningServer,
} from './harness';

const DEADLINE = { timeout: 30_000 };

type StoredScene = { elements: { id: string; type: string; isDeleted?: boolean; text?: string }[] };

function blob(page: Page, store: 'cardScenes' | 'cardSvgs', id: string): Promise<string | null> {
  return page.evaluate(
    async ([s, key]) => {
      const conn = await new Promise<IDBDatabase>((ok, fail) => {
        const req = indexedDB.open('lum-blobs');
        req.onsuccess = () => ok(req.result);
        req.onerror = () => fail(req.error);
      });
      try {
        const req = conn.transaction(s, 'readonly').objectStore(s).get(key);
        return await new Promise<string | null>((ok, fail) => {
          req.onsuccess = () => ok(typeof req.result === 'string' ? req.result : null);
          req.onerror = () => fail(req.error);
        });
      } finally {
        conn.close();
      }
    },
    [store, id] as const,
  );
}

const liveIds = (text: string | null): string[] =>
  text ? (JSON.parse(text) as StoredScene).elements.filter((e) => !e.isDeleted).map((e) => e.id).sort() : [];

checkPageErrorsPerTest();

describe('drawing editor under the host policy', () => {
  let browser: Browser;
  let server: RunningServer;
  const outside: string[] = [];
  const violations: string[] = [];

  beforeAll(async () => {
    server = await startStaticServer(undefined, { 'content-security-policy': await hostContentSecurityPolicy() });
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openApp(): Promise<Page> {
    const context: BrowserContext = await browser.newContext({ viewport: { width: 1280, height: 820 } });
    await context.addInitScript(() => {
      if (location.protocol !== 'http:') return;
      if (localStorage.getItem('lum-terms-acceptance') === null) {
        localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
      }
    });
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => {
      outside.push(route.request().url());
      return route.abort();
    });
    const page = await watchPageErrors(context).newPage();
    page.on('console', (m) => {
      if (/Content Security Policy/i.test(m.text())) violations.push(m.text());
    });
    page.on('dialog', (d) => void d.accept());
    await page.goto(server.url + '/');
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  const overlay = (page: Page) => page.getByRole('dialog', { name: 'Card' });
  const editor = (page: Page) => page.getByRole('dialog', { name: 'Drawing editor' });
  const canvas = (page: Page) => page.locator('.lum-draw canvas.interactive');

  // The radio itself sits under its icon: the label takes the click.
  const tool_ = (page: Page, tool: string) => page.locator('.lum-draw label', { has: page.locator(`[data-testid="toolbar-${tool}"]`) });

  async function openDrawing(page: Page): Promise<void> {
    await overlay(page).getByRole('button', { name: 'Draw' }).click();
    await canvas(page).waitFor(DEADLINE);
  }

  async function shape(page: Page, tool: 'rectangle' | 'ellipse' | 'freedraw', x: number, y: number): Promise<void> {
    await tool_(page, tool).click();
    const box = (await canvas(page).boundingBox())!;
    await page.mouse.move(box.x + x, box.y + y);
    await page.mouse.down();
    await page.mouse.move(box.x + x + 60, box.y + y + 30, { steps: 6 });
    await page.mouse.move(box.x + x + 120, box.y + y + 80, { steps: 6 });
    await page.mouse.up();
  }

  async function newCard(page: Page, previous: string | null = null): Promise<string> {
    await page.keyboard.press('Control+k');
    await overlay(page).waitFor(DEADLINE);
    const opened = () => page.evaluate(() => (JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { openedCardId?: string }).openedCardId ?? null);
    await expect.poll(async () => [null, previous].includes(await opened()), DEADLINE).toBe(false);
    return (await opened()) as string;
  }

  it('strokes are stored on DONE; reopening shows the same scene and the card face its snapshot', async () => {
    const page = await openApp();
    const id = await newCard(page);
    await openDrawing(page);
    await shape(page, 'rectangle', 320, 150);
    await shape(page, 'freedraw', 520, 320);
    await editor(page).getByRole('button', { name: 'DONE' }).click();
    await editor(page).waitFor({ state: 'detached', ...DEADLINE });

    const scene = await blob(page, 'cardScenes', id);
    const svg = await blob(page, 'cardSvgs', id);
    expect(liveIds(scene)).toHaveLength(2);
    expect(svg).toMatch(/^<svg[^>]* width="[0-9.]+" height="[0-9.]+"/);
    const face = overlay(page).locator('img.lum-card-snapshot');
    await face.waitFor(DEADLINE);
    expect(decodeURIComponent((await face.getAttribute('src')) ?? '')).toContain(svg);

    // Reopened and closed untouched, the same elements come back.
    await face.click();
    await canvas(page).waitFor(DEADLINE);
    await page.keyboard.press('Escape');
    await editor(page).waitFor({ state: 'detached', ...DEADLINE });
    expect(liveIds(await blob(page, 'cardScenes', id))).toEqual(liveIds(scene));
    expect(await blob(page, 'cardSvgs', id)).toBe(svg);
    expect([...new Set(outside)].slice(0, 5)).toEqual([]);
    // The whiteboard lists a public mirror after our own copy of each face; the
    // policy refuses it. Anything else refused would be a fault of ours.
    expect(violations.filter((v) => !/^Loading the font 'https:\/\/esm\.sh\//.test(v))).toEqual([]);
    await page.context().close();
  });

  it('Escape while typing a label and ← with a shape selected leave the editor open', async () => {
    const page = await openApp();
    const first = await newCard(page);
    await page.keyboard.press('Escape');
    await overlay(page).waitFor({ state: 'detached', ...DEADLINE });
    await page.evaluate(() => new Promise((r) => setTimeout(r, 400)));
    const id = await newCard(page, first);
    await openDrawing(page);

    await tool_(page, 'text').click();
    const box = (await canvas(page).boundingBox())!;
    await page.mouse.click(box.x + 300, box.y + 200);
    await page.locator('.lum-draw textarea.excalidraw-wysiwyg').waitFor(DEADLINE);
    await page.keyboard.type('Label one');
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
    expect(await editor(page).isVisible()).toBe(true);
    expect(await overlay(page).isVisible()).toBe(true);

    // The label stays selected after its edit: arrows move it, never the card.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowRight');
    await page.waitForTimeout(300);
    expect(await editor(page).isVisible()).toBe(true);
    expect(await overlay(page).getAttribute('aria-label')).toBe('Card');
    expect(await page.evaluate(() => (JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { openedCardId: string }).openedCardId)).toBe(id);

    // With the selection cleared, Escape saves and closes.
    await page.keyboard.press('Escape');
    await page.waitForTimeout(200);
    expect(await editor(page).isVisible()).toBe(true);
    await page.mouse.click(box.x + 700, box.y + 520);
    await page.keyboard.press('Escape');
    await editor(page).waitFor({ state: 'detached', ...DEADLINE });
    expect(await overlay(page).isVisible()).toBe(true);
    const scene = JSON.parse((await blob(page, 'cardScenes', id)) ?? '{}') as StoredScene;
    expect(scene.elements.filter((e) => e.type === 'text').map((e) => e.text)).toEqual(['Label one']);
    await page.context().close();
  });

  it('a globe card drawn on shows the new drawing on its tile after closing', async () => {
    const page = await openApp();
    const { globeId, cardId } = await page.evaluate(() => {
      const s = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { globes: { id: string; cardIds: string[] }[] };
      const g = s.globes.find((x) => x.cardIds.length > 0)!;
      return { globeId: g.id, cardId: g.cardIds[0] };
    });
    // The globe's element is a point at its centre; its tiles are drawn around it.
    const boxes = await page.locator(`[data-globe="${globeId}"]`).evaluateAll((els) =>
      els.map((e) => e.getBoundingClientRect()).map((r) => ({ x: r.x, y: r.y, w: r.width, h: r.height })),
    );
    const seen = boxes.find((b) => b.x >= 0 && b.y >= 0 && b.x + b.w <= 1280 && b.y + b.h <= 820)!;
    await page.mouse.dblclick(seen.x + seen.w / 2, seen.y + seen.h / 2);
    // The focused globe opens with its cards laid flat.
    await page.locator('button', { hasText: 'PACK' }).waitFor(DEADLINE);
    const tile = page.locator(`[data-card="${cardId}"]`).first();
    await tile.waitFor(DEADLINE);
    const before = (await tile.locator('img').count()) > 0 ? await tile.locator('img').getAttribute('src') : null;
    await tile.click();
    await overlay(page).waitFor(DEADLINE);
    await openDrawing(page);
    await shape(page, 'ellipse', 360, 220);
    await editor(page).getByRole('button', { name: 'DONE' }).click();
    await editor(page).waitFor({ state: 'detached', ...DEADLINE });
    const svg = await blob(page, 'cardSvgs', cardId);
    await page.keyboard.press('Escape');
    await overlay(page).waitFor({ state: 'detached', ...DEADLINE });
    await expect.poll(() => tile.locator('img').getAttribute('src'), DEADLINE).not.toBe(before);
    expect(decodeURIComponent((await tile.locator('img').getAttribute('src')) ?? '')).toContain(svg?.slice(0, 200));
    await page.context().close();
  });
});

describe('pictures in a drawing', () => {
  let browser: Browser;
  let dev: RunningServer;

  beforeAll(async () => {
    dev = await startDevServer(['@excalidraw/excalidraw']);
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
    await dev?.close();
  });

  async function page(): Promise<Page> {
    const p = await watchPageErrors(await browser.newContext()).newPage();
    await p.goto(`${dev.url}/e2e/pages/drawing.html`);
    await p.waitForFunction(() => !!(window as unknown as { drawingPage?: unknown }).drawingPage, undefined, DEADLINE);
    return p;
  }

  it.each([
    { name: 'a 150k-character PNG', width: 0, height: 0, alpha: false, small: true },
    { name: 'a 4000 × 3000 photo', width: 4000, height: 3000, alpha: false, small: false },
    { name: 'a transparent PNG above the threshold', width: 2400, height: 1200, alpha: true, small: false },
  ])('$name', async ({ width, height, alpha, small }) => {
    const p = await page();
    const out = await p.evaluate(
      (args) => (window as unknown as { drawingPage: { compressCase(a: typeof args): Promise<unknown> } }).drawingPage.compressCase(args),
      { width, height, alpha, small },
    );
    if (small) {
      expect(out).toMatchObject({ replaced: false, inputLength: expect.any(Number) });
      expect((out as { inputLength: number }).inputLength).toBeGreaterThan(140_000);
      expect((out as { inputLength: number }).inputLength).toBeLessThan(200_000);
    } else {
      const expected = width >= height ? { w: 1600, h: Math.round((height * 1600) / width) } : { w: Math.round((width * 1600) / height), h: 1600 };
      expect(out).toMatchObject({ replaced: true, mimeType: 'image/jpeg', width: expected.w, height: expected.h });
      if (alpha) expect((out as { corner: number[] }).corner.slice(0, 3).every((c) => c > 245)).toBe(true);
    }
    await p.context().close();
  });

  it('the whiteboard still skips known file ids on addFiles; our replacement reaches the live files', async () => {
    const p = await page();
    const out = await p.evaluate(() => (window as unknown as { drawingPage: { addFilesGap(): Promise<unknown> } }).drawingPage.addFilesGap());
    expect(out).toEqual({ libraryKeptOriginal: true, replacedByUs: true });
    await p.context().close();
  });
});

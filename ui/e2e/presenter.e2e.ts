import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';

// The built documents as the preview serves them: the main window presents,
// the presenter opens as its own page.
const DEADLINE = { timeout: 30_000 };
const START_GLOBE = 'START-HERE';
const START_CARD = 'c-fc01-3b9d2e';

// A drawing that would run script or load from outside if it were ever live markup.
const HOSTILE_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="40" onload="window.pwned=1">' +
  '<script>window.pwned=2</script>' +
  '<a><set attributeName="href" to="javascript:window.pwned=3"/><animate attributeName="href" values="javascript:window.pwned=4"/>' +
  '<rect width="40" height="40" fill="#2a6"/></a>' +
  '<image href="http://evil.invalid/track.png" width="1" height="1"/>' +
  '<foreignObject><iframe src="http://evil.invalid/"></iframe></foreignObject></svg>';

checkPageErrorsPerTest();

describe('Cube Presenter in the browser', () => {
  const suite = browserSuite({ server: 'static' });
  const outside: string[] = [];

  async function freshContext(): Promise<BrowserContext> {
    const context = await suite.context({ viewport: { width: 1280, height: 820 } });
    await acceptTermsBeforeBoot(context);
    // Nothing leaves the machine; anything that tries is recorded.
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => {
      outside.push(route.request().url());
      return route.abort();
    });
    return context;
  }

  async function openMain(context: BrowserContext): Promise<Page> {
    const page = await context.newPage();
    page.on('dialog', (d) => void d.accept());
    await page.goto(`${suite.url}/`);
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  /** Puts a drawing snapshot into the blob store, reloads so the store holds it, and focuses the starter globe. */
  async function seedDrawingAndFocus(page: Page, cardId: string, svg: string): Promise<void> {
    await page.evaluate(
      async ([id, text]) => {
        const db = await new Promise<IDBDatabase>((ok, fail) => {
          const req = indexedDB.open('lum-blobs');
          req.onsuccess = () => ok(req.result);
          req.onerror = () => fail(req.error);
        });
        const tx = db.transaction('cardSvgs', 'readwrite');
        tx.objectStore('cardSvgs').put(text, id);
        await new Promise((ok) => (tx.oncomplete = ok));
        db.close();
      },
      [cardId, svg] as const,
    );
    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
    // Gallery globes are drawn on a shared surface: press where the first one's orb lies.
    const orb = page.locator('[data-drop-globe]').first();
    await orb.waitFor({ state: 'attached', ...DEADLINE });
    const r = await orb.evaluate((el) => {
      const b = el.getBoundingClientRect();
      return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
    });
    await page.mouse.click(r.x, r.y);
  }

  const altitude = (p: Page) => p.locator('#root').getAttribute('data-altitude');

  /** Everything in the presenter that could run: inline SVG, scripts, frames, handler attributes. */
  const liveMarkup = (p: Page) =>
    p.evaluate(() => ({
      pwned: (window as unknown as { pwned?: number }).pwned ?? null,
      inline: document.querySelectorAll('#root svg:not(.lum-pr-glyph), #root script, #root iframe, #root foreignObject').length,
      handlers: Array.from(document.querySelectorAll('#root *')).filter((el) => Array.from(el.attributes).some((a) => /^on/i.test(a.name))).length,
      links: document.querySelectorAll('#root a').length,
    }));

  it('PRESENT on a globe opens the presenter with its cards; keys and clicks walk cube, grid and slide', async () => {
    const context = await freshContext();
    const main = await openMain(context);
    await seedDrawingAndFocus(main, START_CARD, HOSTILE_SVG);

    await main.getByRole('button', { name: /PRESENT/ }).click();
    const field = main.getByPlaceholder('No headline');
    await field.fill('  Mission brief  ');
    await main.getByRole('radio', { name: 'red headline' }).click();
    const [presenter] = await Promise.all([context.waitForEvent('page', DEADLINE), main.getByRole('button', { name: 'Present ▸' }).click()]);
    await presenter.locator('.lum-pr-cube').waitFor(DEADLINE);

    expect(new URL(presenter.url()).pathname).toBe('/presenter/index.html');
    expect(await presenter.title()).toBe(`${START_GLOBE} — Quillfern`);
    expect(await presenter.locator('.lum-pr-headline').textContent()).toBe('Mission brief');
    // Seven starter cards: two seats per face, five blank.
    expect(await presenter.locator('.lum-pr-tile-cube:not(.lum-pr-tile-blank)').count()).toBe(7);
    expect(await presenter.locator('.lum-pr-tile-blank').count()).toBe(5);
    // The headline is remembered on the globe.
    await expect
      .poll(() => main.evaluate(() => (JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { globes: { presentHeadline?: unknown }[] }).globes[0]?.presentHeadline), DEADLINE)
      .toEqual({ text: 'Mission brief', color: 'red' });

    expect(await altitude(presenter)).toBe('CUBE');
    await presenter.keyboard.press('ArrowRight');
    await presenter.locator('.lum-pr-scene').dblclick({ position: { x: 640, y: 380 } });
    expect(await altitude(presenter)).toBe('GRID');
    expect(await presenter.locator('.lum-pr-tile-grid').count()).toBe(7);
    await presenter.locator('.lum-pr-tile-grid').first().click();
    expect(await altitude(presenter)).toBe('SLIDE');
    expect(await presenter.locator('.lum-pr-counter').textContent()).toBe('1 / 7');
    await presenter.keyboard.press('ArrowLeft');
    expect(await presenter.locator('.lum-pr-counter').textContent()).toBe('7 / 7');
    await presenter.keyboard.press('ArrowRight');
    expect(await presenter.locator('.lum-pr-counter').textContent()).toBe('1 / 7');
    // The first card carries the hostile drawing: shown as a picture, nothing of it live.
    await expect.poll(() => presenter.locator('.lum-pr-slide-drawing').evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth > 0), DEADLINE).toBe(true);
    expect(await liveMarkup(presenter)).toEqual({ pwned: null, inline: 0, handlers: 0, links: 0 });
    await presenter.keyboard.press('Escape');
    expect(await altitude(presenter)).toBe('GRID');
    await presenter.keyboard.press('Escape');
    expect(await altitude(presenter)).toBe('CUBE');
    expect(await presenter.locator('.lum-pr-hint').isVisible()).toBe(true);
    expect(outside.filter((u) => u.includes('evil.invalid'))).toEqual([]);
  });

  it('a malicious snapshot written straight into the payload stays inert', async () => {
    const context = await freshContext();
    const page = await context.newPage();
    await page.goto(`${suite.url}/presenter/index.html`);
    await page.evaluate(async (svg) => {
      const db = await new Promise<IDBDatabase>((ok, fail) => {
        const req = indexedDB.open('lum-presenter', 1);
        req.onupgradeneeded = () => req.result.createObjectStore('payloads');
        req.onsuccess = () => ok(req.result);
        req.onerror = () => fail(req.error);
      });
      const tx = db.transaction('payloads', 'readwrite');
      tx.objectStore('payloads').put(
        {
          v: 1,
          globeName: '<img src=x onerror="window.pwned=5">',
          headline: '<b onmouseover="window.pwned=6">hi</b>',
          headlineColor: 'red;background:url(http://evil.invalid/)',
          slides: [
            { title: '<script>window.pwned=7</script>', textHtml: '<p onclick="window.pwned=8">t <a href="javascript:window.pwned=9">x</a></p><svg onload="window.pwned=10"></svg>', textPlain: 't x', svg },
            { title: 'data', textHtml: '', textPlain: '', svg: `data:image/svg+xml;base64,${btoa(svg)}` },
          ],
        },
        'p-1',
      );
      await new Promise((ok) => (tx.oncomplete = ok));
      db.close();
    }, HOSTILE_SVG);
    await page.goto(`${suite.url}/presenter/index.html?pid=p-1`);
    await page.locator('.lum-pr-cube').waitFor(DEADLINE);
    expect(await page.title()).toBe('<img src=x onerror="window.pwned=5"> — Quillfern');
    await page.locator('.lum-pr-scene').dblclick({ position: { x: 640, y: 380 } });
    for (const i of [0, 1]) {
      await page.locator('.lum-pr-tile-grid').nth(i).click();
      expect(await altitude(page)).toBe('SLIDE');
      await page.waitForTimeout(300);
      expect(await liveMarkup(page)).toEqual({ pwned: null, inline: 0, handlers: 0, links: 0 });
      await page.keyboard.press('Escape');
    }
    expect(await page.locator('.lum-pr-headline').evaluate((el) => getComputedStyle(el).color)).toBe('rgb(255, 255, 255)');
    expect(outside.filter((u) => u.includes('evil.invalid'))).toEqual([]);
  });

  it('a stale key shows the empty note and nothing else', async () => {
    const context = await freshContext();
    const page = await context.newPage();
    await page.goto(`${suite.url}/presenter/index.html?pid=p-123`);
    await page.locator('.lum-pr-note').waitFor(DEADLINE);
    expect(await page.locator('.lum-pr-note').textContent()).toBe('This globe has no cards yet — add a few, then present.');
    expect(await page.locator('.lum-pr-cube, .lum-pr-hint').count()).toBe(0);
  });
});

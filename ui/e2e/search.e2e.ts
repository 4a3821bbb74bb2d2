import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { checkPageErrorsPerTest, launchBrowser, startDevServer, type RunningServer } from './harness';
import { DEADLINE, globe, openShell, seedSpace, storedState, type Meta } from './seedSpace';

checkPageErrorsPerTest();

// Seven cards say "plan" in their headline, an eighth only "Roadmap"; a private
// globe holds a ninth whose words must not show.
const records: Record<string, Meta> = {};
for (let i = 1; i <= 7; i++) records[`c${i}`] = { headline: `Roadmap plan ${i}`, textHtml: `<p>Body of plan ${i}</p>` };
records.c8 = { headline: 'Roadmap', tags: ['later'] };
records.p1 = { headline: 'Secret roadmap', textHtml: '<p>hidden words</p>' };

const SPACE = {
  globes: [
    globe('ga', 'Alpha', 0.25, 0.3, ['c1', 'c2', 'c3']),
    globe('gb', 'Beta', 0.7, 0.3, ['c4', 'c5', 'c6', 'c7']),
    globe('gp', 'Vault', 0.5, 0.75, ['p1'], { private: true }),
  ],
  orphanCardIds: ['c8'],
  records,
};

describe('search on the canvas', () => {
  let browser: Browser;
  let dev: RunningServer;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    dev = await startDevServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    for (const c of contexts) await c.close();
    await browser?.close();
    await dev?.close();
  });

  async function seeded(): Promise<Page> {
    const page = await openShell(browser, dev.url, contexts);
    await seedSpace(page, SPACE);
    await page.locator('[data-drop-globe="ga"]').waitFor({ state: 'attached', ...DEADLINE });
    return page;
  }

  const field = (page: Page) => page.getByPlaceholder('Search globes, cards, tags, anything.');
  const counter = (page: Page) => page.locator('.lum-search-bar__count');

  async function search(page: Page, text: string): Promise<void> {
    await field(page).fill(text);
  }

  it('seven results keep the gallery with thumbnails and lines; eight switch to the grouped grid', async () => {
    const page = await seeded();
    await page.keyboard.press('Control+f');
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label')), DEADLINE).toBe('Search');

    await search(page, '  PLAN ');
    await expect.poll(() => counter(page).textContent(), DEADLINE).toBe('7 matches');
    expect(await page.locator('.lum-search-thumb').count()).toBe(7);
    expect(await page.locator('.lum-search-grid').count()).toBe(0);
    // Alpha and Beta hold results: one constellation line, and a connector per thumbnail.
    expect(await page.locator('[data-line="constellation"]').count()).toBe(1);
    expect(await page.locator('[data-line="thumb"]').count()).toBe(7);
    expect(await page.locator('.lum-search-thumb').first().getAttribute('title')).toBe('Click to open · matched on headline');
    expect(await page.getByTitle('Back to gallery (clear search)').count()).toBe(1);

    await search(page, 'roadmap');
    await expect.poll(() => counter(page).textContent(), DEADLINE).toBe('9 matches');
    await page.locator('.lum-search-grid').waitFor(DEADLINE);
    expect(await page.locator('.lum-search-thumb').count()).toBe(0);
    expect(await page.locator('.lum-search-row').evaluateAll((rows) => rows.map((r) => r.getAttribute('data-row')))).toEqual([
      'globe',
      'globe',
      'globe',
      'orphans',
    ]);

    // A click on a grid card opens it.
    await page.locator('.lum-search-grid-card[data-card="c8"]').click();
    await expect.poll(async () => (await storedState(page)).openedCardId, DEADLINE).toBe('c8');
  });

  it('a card on a private globe shows only its headline, in thumbnails and in the grid', async () => {
    const page = await seeded();
    await page.keyboard.press('Control+f');
    await search(page, 'secret');
    await expect.poll(() => counter(page).textContent(), DEADLINE).toBe('1 match');
    const thumb = page.locator('.lum-search-thumb[data-card="p1"]');
    await thumb.waitFor(DEADLINE);
    expect(await thumb.textContent()).toBe('Secret roadmap');
    expect(await thumb.getAttribute('title')).toBe('Private card — click to open');

    await search(page, 'roadmap');
    const card = page.locator('.lum-search-grid-card[data-card="p1"]');
    await card.waitFor(DEADLINE);
    expect(await card.textContent()).toBe('Secret roadmapheadline');
    expect(await page.locator('.lum-search-grid-card[data-card="c1"]').textContent()).toContain('Body of plan 1');

    await search(page, 'zzz');
    await expect.poll(() => page.locator('.lum-search-none').textContent(), DEADLINE).toBe(
      'No cards match "zzz".Try a shorter fragment, a tag, or a different word.',
    );
    expect(await counter(page).textContent()).toBe('no matches');

    // Escape in the field closes search and clears it.
    await field(page).press('Escape');
    expect(await field(page).count()).toBe(0);
    expect(await page.locator('.lum-search-none').count()).toBe(0);
  });
});

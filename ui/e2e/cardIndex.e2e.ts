import { execFileSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';

// The card index of the built main document: cards dragged between rows.
const DEADLINE = { timeout: 30_000 };
const SECOND = 'g-second-0000000000000001';

interface StoredState {
  globes: { id: string; title: string; cardIds: string[] }[];
}

const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as StoredState);

checkPageErrorsPerTest();

describe('card index in the browser', () => {
  const suite = browserSuite({ server: 'static' });


  async function openMain(): Promise<Page> {
    const context = await suite.context({ viewport: { width: 1400, height: 860 } });
    await acceptTermsBeforeBoot(context);
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
    const page = await context.newPage();
    page.on('dialog', (d) => void d.accept());
    await page.goto(`${suite.url}/`);
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  /** Adds an empty second globe beside the starter globe; a reload shows it. */
  async function addSecondGlobe(page: Page): Promise<void> {
    await page.evaluate((id) => {
      const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { globes: Record<string, unknown>[] };
      const first = state.globes[0] ?? {};
      state.globes = [...state.globes, { ...first, id, title: 'Second', x: 0.7, y: 0.6, cardIds: [] }];
      localStorage.setItem('lum-app-state', JSON.stringify(state));
    }, SECOND);
    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
  }

  async function openGlobeGrid(page: Page): Promise<void> {
    await page.getByRole('button', { name: 'View' }).click();
    await page.getByRole('menuitem', { name: 'Globe Grid' }).click();
    await page.getByText('GLOBE GRID MODE').waitFor(DEADLINE);
  }

  const centreOf = async (page: Page, selector: string) => {
    const box = await page.locator(selector).first().boundingBox();
    if (!box) throw new Error(`${selector} is not on screen`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };

  it('dragging a card from one globe’s row to another moves it, and it survives a reload', async () => {
    const page = await openMain();
    await addSecondGlobe(page);
    await openGlobeGrid(page);
    const before = await stored(page);
    const card = before.globes[0]?.cardIds[1] as string;
    expect(await page.locator(`[data-index-row="${SECOND}"] [data-index-card]`).count()).toBe(0);

    const from = await centreOf(page, `[data-index-card="${card}"]`);
    const to = await centreOf(page, `[data-index-row="${SECOND}"] .lum-cindex__strip`);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 8, from.y + 4, { steps: 2 });
    await page.mouse.move(to.x, to.y, { steps: 6 });
    expect(await page.getByText('Drop on a sphere row to move the card · gap line shows where it lands').count()).toBe(1);
    expect(await page.locator(`[data-index-row="${SECOND}"]`).getAttribute('data-target')).toBe('open');
    await page.mouse.up();

    await expect.poll(async () => (await stored(page)).globes.find((g) => g.id === SECOND)?.cardIds, DEADLINE).toEqual([card]);
    expect((await stored(page)).globes[0]?.cardIds).not.toContain(card);

    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
    await openGlobeGrid(page);
    expect(await page.locator(`[data-index-row="${SECOND}"] [data-index-card]`).evaluateAll((els) => els.map((e) => e.getAttribute('data-index-card')))).toEqual([card]);
  });

  it('a short press opens the card; a drag within the row reorders it', async () => {
    const page = await openMain();
    await openGlobeGrid(page);
    const ids = (await stored(page)).globes[0]?.cardIds ?? [];
    const first = ids[0] as string;
    const last = ids[ids.length - 1] as string;

    const a = await centreOf(page, `[data-index-card="${first}"]`);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(a.x + 3, a.y + 2);
    await page.mouse.up();
    await page.getByRole('dialog', { name: 'Card' }).waitFor(DEADLINE);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('dialog', { name: 'Card' }).count(), DEADLINE).toBe(0);

    const b = await centreOf(page, `[data-index-card="${last}"]`);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(a.x + 10, a.y, { steps: 2 });
    await page.mouse.move(b.x + 50, b.y, { steps: 8 });
    await page.mouse.up();
    await expect.poll(async () => (await stored(page)).globes[0]?.cardIds, DEADLINE).toEqual([...ids.slice(1), first]);
  });

  it('“Save as PDF” on a globe’s row downloads one PDF of its cards', async () => {
    const page = await openMain();
    await openGlobeGrid(page);
    const { globes } = await stored(page);
    const first = globes[0];
    const [download] = await Promise.all([
      page.waitForEvent('download', DEADLINE),
      page.locator(`[data-index-row="${first.id}"] .lum-cindex__pdf`).click(),
    ]);
    const file = (await download.path()) as string;
    expect(execFileSync('pdfinfo', [file], { encoding: 'utf8' })).toMatch(/^Pages:\s+[1-9]/m);
    expect(execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' })).toContain(first.title);
    await expect(page.locator(`[data-index-row="${first.id}"] .lum-cindex__pdf`).textContent()).resolves.toBe('Save as PDF');
  });
});

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';

// The main document's real start-up with the shell and the Index mounted.
const SHELL_PAGE = '/e2e/pages/shell.html';
const DEADLINE = { timeout: 20_000 };

checkPageErrorsPerTest();

describe('the Index in the browser', () => {
  const suite = browserSuite();

  async function openShell(): Promise<Page> {
    const context = await suite.context();
    await acceptTermsBeforeBoot(context);
    const page = await context.newPage();
    page.on('dialog', (d) => void d.accept());
    await page.goto(suite.url + SHELL_PAGE);
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  it('makes a new universe from the Index, lists it after the open one, and jumps back by name', async () => {
    const page = await openShell();
    await page.getByRole('button', { name: 'Index', exact: true }).click();
    const first = await page.locator('.lum-index-row--universe').first().textContent();
    expect(first).toContain('current');
    await page.getByRole('button', { name: '+ New' }).click();
    await page.waitForEvent('load', DEADLINE);
    await page.locator('.lum-header').waitFor(DEADLINE);
    await page.getByRole('button', { name: 'Index', exact: true }).click();
    const rows = page.locator('.lum-index-row--universe');
    await expect.poll(() => rows.count(), DEADLINE).toBe(2);
    expect(await rows.first().textContent()).toContain('current');
    const other = (await rows.nth(1).textContent()) ?? '';
    // Expanding the open universe shows its tree from the live state.
    await page.locator('.lum-index-universe').first().locator('.lum-index-twisty').first().click();
    await page.locator('.lum-index-tree').first().waitFor(DEADLINE);
    await page.screenshot({ path: '/tmp/lum-index.png' });
    await rows.nth(1).click();
    await page.waitForEvent('load', DEADLINE);
    await page.locator('.lum-header').waitFor(DEADLINE);
    await page.getByRole('button', { name: 'Index', exact: true }).click();
    await expect.poll(() => page.locator('.lum-index-row--universe').first().textContent(), DEADLINE).toBe(`${other}current`);
  });

  it('Help → Report a Problem opens the Index on the report, whose save offers a download', async () => {
    const page = await openShell();
    await page.getByRole('button', { name: 'Help' }).click();
    await page.getByText('Report a Problem').first().click();
    await page.getByRole('button', { name: 'Save diagnostic file…' }).waitFor(DEADLINE);
    const download = page.waitForEvent('download', DEADLINE);
    await page.getByRole('button', { name: 'Save diagnostic file…' }).click();
    expect((await download).suggestedFilename()).toMatch(/^lum-diagnostic-.*\.json$/);
    await page.getByText('Saved to your Downloads folder.', { exact: false }).waitFor(DEADLINE);
  });
});

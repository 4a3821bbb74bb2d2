// Two main-window documents in one browser context, sharing storage as two
// windows of the app do: cards made in one reach the other's tray, edits to
// one card from both are kept, and a switch in one leaves the other unable to
// write into either universe.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { checkPageErrorsPerTest, launchBrowser, startDevServer, watchPageErrors, type RunningServer } from './harness';
import type { WindowsPage } from './pages/windows';

declare const windowsPage: WindowsPage;

const PAGE = '/e2e/pages/windows.html';
const DEADLINE = { timeout: 20_000 };

checkPageErrorsPerTest();

describe('two main windows in one browser', () => {
  let browser: Browser;
  let dev: RunningServer;
  let context: BrowserContext;
  let one: Page;
  let two: Page;

  beforeAll(async () => {
    dev = await startDevServer();
    browser = await launchBrowser();
    context = watchPageErrors(await browser.newContext({ viewport: { width: 1280, height: 820 } }));
    await context.addInitScript(() => {
      // Also runs in the blank page a new tab starts with, which has no storage.
      if (location.protocol !== 'http:') return;
      if (localStorage.getItem('lum-terms-acceptance') === null) {
        localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
      }
    });
    one = await open();
    // The second window starts once the first has settled the fresh install.
    two = await open();
  });
  afterAll(async () => {
    await context?.close();
    await browser?.close();
    await dev?.close();
  });

  const dialogs: string[] = [];

  async function open(): Promise<Page> {
    const page = await context.newPage();
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.accept();
    });
    await page.goto(dev.url + PAGE);
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  const focus = (page: Page) => page.evaluate(() => window.dispatchEvent(new Event('focus')));
  const storedAppState = (page: Page) => page.evaluate(() => localStorage.getItem('lum-app-state') ?? '{}');

  it('both windows open the same universe', async () => {
    const [a, b] = await Promise.all([one.evaluate(() => windowsPage.universeId()), two.evaluate(() => windowsPage.universeId())]);
    expect(a).not.toBeNull();
    expect(b).toBe(a);
    expect(await two.locator('.lum-pill-name').textContent()).toBe('First Contact');
  });

  let cardId = '';

  it('a card made in one window reaches the other window’s tray, with its title', async () => {
    await one.keyboard.press('Escape');
    await one.keyboard.press('Control+k');
    await expect
      .poll(async () => (JSON.parse(await storedAppState(one)) as { openedCardId?: string | null }).openedCardId ?? null, DEADLINE)
      .not.toBeNull();
    cardId = (JSON.parse(await storedAppState(one)) as { openedCardId: string }).openedCardId;
    expect((JSON.parse(await storedAppState(one)) as { orphanCardIds: string[] }).orphanCardIds).toContain(cardId);

    await one.evaluate(async (id) => {
      windowsPage.editCard(id, { headline: 'Made in one' });
      await windowsPage.flushCards();
    }, cardId);
    await two.locator(`[data-tray-card="${cardId}"]`).waitFor(DEADLINE);
    // Coming back to the window reloads the tray's records.
    await focus(two);
    await expect.poll(() => two.locator(`[data-tray-card="${cardId}"] .lum-tray-card__headline`).textContent(), DEADLINE).toBe('Made in one');
  });

  it('edits to one card from both windows are all kept', async () => {
    await one.evaluate((id) => windowsPage.editCard(id, { tags: ['from-one'] }), cardId);
    await two.evaluate((id) => windowsPage.editCard(id, { textHtml: '<p>from two</p>' }), cardId);
    await Promise.all([one.evaluate(() => windowsPage.flushCards()), two.evaluate(() => windowsPage.flushCards())]);
    await focus(one);
    await focus(two);
    const expected = { headline: 'Made in one', tags: ['from-one'], textHtml: '<p>from two</p>' };
    for (const page of [one, two]) {
      await expect.poll(() => page.evaluate((id) => windowsPage.card(id), cardId), DEADLINE).toMatchObject(expected);
    }
  });

  it('a switch in one window leaves the other on its universe, unable to save into either', async () => {
    const first = (await one.evaluate(() => windowsPage.universeId())) as string;
    const second = await one.evaluate(() => windowsPage.makeUniverse('Second'));

    dialogs.length = 0;
    await Promise.all([one.waitForEvent('load'), one.evaluate((id) => windowsPage.switchTo(id), second)]);
    await one.locator('.lum-header').waitFor(DEADLINE);
    expect(await one.locator('.lum-pill-name').textContent()).toBe('Second');
    const storedFirst = await one.evaluate((id) => windowsPage.stored(id), first);
    const storedSecond = await one.evaluate((id) => windowsPage.stored(id), second);

    // The other window still shows its universe and sees the new active id.
    expect(await two.locator('.lum-pill-name').textContent()).toBe('First Contact');
    expect(await two.evaluate(() => windowsPage.activeId())).toBe(second);

    // An edit there is not written over the live state, which is Second's now, and the user is told (once).
    const liveSecond = await storedAppState(one);
    await two.keyboard.press('Escape');
    await two.keyboard.press('Control+k');
    // The new card opens in its editor, which covers the tray: it only has to be there.
    await two.locator('.lum-tray-card').first().waitFor({ state: 'attached', ...DEADLINE });
    await expect.poll(() => dialogs, DEADLINE).toEqual([expect.stringContaining('no longer the active one')]);
    expect(await storedAppState(two)).toBe(liveSecond);

    // Its save (which first writes the pending app state) is refused rather than written into either universe.
    const refused = two.waitForEvent('console', { predicate: (m) => m.text().startsWith('[guard] refused cross-write'), ...DEADLINE });
    await two.keyboard.press('Escape');
    await two.keyboard.press('Control+s');
    await refused;
    expect(await two.locator('.lum-pill-status').count()).toBe(0);
    expect(await two.evaluate((id) => windowsPage.stored(id), first)).toEqual(storedFirst);
    expect(await two.evaluate((id) => windowsPage.stored(id), second)).toEqual(storedSecond);
    expect(await storedAppState(two)).toBe(liveSecond);
    // Reloaded, it opens the active universe, as every window does.
    await two.reload();
    await two.locator('.lum-header').waitFor(DEADLINE);
    expect(await two.locator('.lum-pill-name').textContent()).toBe('Second');
  });
});

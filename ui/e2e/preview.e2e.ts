import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { checkPageErrorsPerTest, launchBrowser, startStaticServer, takePageErrors, watchPageErrors, type RunningServer } from './harness';

checkPageErrorsPerTest();

describe('browser preview', () => {
  let browser: Browser;
  let server: RunningServer;

  beforeAll(async () => {
    server = await startStaticServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  it('boots the main document without a host and with no request leaving the machine', async () => {
    const context = watchPageErrors(await browser.newContext());
    const page = await context.newPage();
    const outside: string[] = [];
    page.on('request', (r) => {
      const url = new URL(r.url());
      if (url.hostname !== '127.0.0.1') outside.push(r.url());
    });
    await page.goto(server.url + '/');
    await page.locator('.lum-header').waitFor({ timeout: 60_000 });
    await expect(page.locator('.lum-pill-name').textContent()).resolves.toBe('First Contact');
    expect(await page.evaluate(() => 'lumoraHost' in window || '__lumoraInternals' in window)).toBe(false);
    // An unknown in-app path lands on the main document, as in the host.
    await page.goto(server.url + '/no/such/page');
    await page.locator('.lum-header').waitFor({ timeout: 60_000 });
    expect(outside).toEqual([]);
    await context.close();
  });

  it('an uncaught error in a watched page is recorded for the test in which it happened', async () => {
    const context = watchPageErrors(await browser.newContext());
    const page = await context.newPage();
    await page.goto(server.url + '/');
    const thrown = page.waitForEvent('pageerror');
    await page.evaluate(() => setTimeout(() => {
      throw new Error('planted');
    }));
    await thrown;
    // Taken here, so the per-test check after this test finds nothing left.
    expect(takePageErrors()).toEqual([expect.stringContaining('planted')]);
    await context.close();
  });
});

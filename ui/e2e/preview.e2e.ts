import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser, startStaticServer, type RunningServer } from './harness';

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
    const context = await browser.newContext();
    const page = await context.newPage();
    const outside: string[] = [];
    page.on('request', (r) => {
      const url = new URL(r.url());
      if (url.hostname !== '127.0.0.1') outside.push(r.url());
    });
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(server.url + '/');
    await page.locator('.lum-header').waitFor({ timeout: 60_000 });
    await expect(page.locator('.lum-pill-name').textContent()).resolves.toBe('First Contact');
    expect(await page.evaluate(() => 'lumoraHost' in window || '__lumoraInternals' in window)).toBe(false);
    // An unknown in-app path lands on the main document, as in the host.
    await page.goto(server.url + '/no/such/page');
    await page.locator('.lum-header').waitFor({ timeout: 60_000 });
    expect(outside).toEqual([]);
    expect(errors).toEqual([]);
    await context.close();
  });
});

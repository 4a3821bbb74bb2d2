import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser, startDevServer, type RunningServer } from './harness';
import type { FeedWorkerPage } from './pages/feedWorker';

declare const feedWorkerPage: FeedWorkerPage;

describe('feed parsing in a worker', () => {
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

  it('a rule that never finishes costs one restart; the other events arrive and the page stays free', async () => {
    const page = await browser.newPage();
    await page.goto(server.url + '/e2e/pages/feedWorker.html');
    await page.waitForFunction(() => document.title === 'ready');
    const ok = await page.evaluate(() => feedWorkerPage.parse('weekly'));
    expect(ok.titles).toHaveLength(35);
    const hung = await page.evaluate(() => feedWorkerPage.parse('hanging'));
    expect(hung.usedWorker).toBe(true);
    expect(hung.titles).toEqual(['Before', 'After', 'After']);
    // The page's own timers kept running while the worker hung.
    expect(hung.ticks).toBeGreaterThan(10);
    await page.close();
  });
});

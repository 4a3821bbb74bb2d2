import { readFile } from 'node:fs/promises';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { checkPageErrorsPerTest, launchBrowser, startDevServer, startStaticServer, watchPageErrors, type RunningServer } from './harness';
import type { UniversesPage } from './pages/universes';

declare const universesPage: UniversesPage;

/** Every record of one object store, read directly from the page's database. */
/** Distinct card ids on globes, cubes and in the tray of the live app state. */
async function liveCardCount(page: Page): Promise<number> {
  return page.evaluate(() => {
    const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as {
      globes?: { cardIds: string[] }[];
      cubes?: { cardIds: string[] }[];
      orphanCardIds?: string[];
    };
    const ids = [
      ...(state.globes ?? []).flatMap((g) => g.cardIds),
      ...(state.cubes ?? []).flatMap((c) => c.cardIds),
      ...(state.orphanCardIds ?? []),
    ];
    return new Set(ids).size;
  });
}

async function readStore(page: Page, db: string, store: string): Promise<Record<string, unknown>> {
  return page.evaluate(
    async ([dbName, storeName]) => {
      const conn = await new Promise<IDBDatabase>((resolve, reject) => {
        const req = indexedDB.open(dbName);
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => reject(req.error);
      });
      try {
        const os = conn.transaction(storeName, 'readonly').objectStore(storeName);
        const all = <T,>(r: IDBRequest<T>) =>
          new Promise<T>((resolve, reject) => {
            r.onsuccess = () => resolve(r.result);
            r.onerror = () => reject(r.error);
          });
        const [keys, values] = await Promise.all([all(os.getAllKeys()), all(os.getAll())]);
        return Object.fromEntries(keys.map((k, i) => [String(k), values[i]]));
      } finally {
        conn.close();
      }
    },
    [db, store] as const,
  );
}

checkPageErrorsPerTest();

describe('universes in the browser', () => {
  let browser: Browser;
  let built: RunningServer;
  let dev: RunningServer;
  const contexts: BrowserContext[] = [];

  async function freshPage(): Promise<Page> {
    const context = watchPageErrors(await browser.newContext({ acceptDownloads: true }));
    contexts.push(context);
    const page = await context.newPage();
    page.on('dialog', (d) => void d.accept());
    return page;
  }

  beforeAll(async () => {
    built = await startStaticServer();
    dev = await startDevServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    for (const c of contexts) await c.close();
    await browser?.close();
    await built?.close();
    await dev?.close();
  });

  it('a fresh profile boots into First Contact with its 9 cards, 8 drawings and 8 signs', async () => {
    const page = await freshPage();
    const outside: string[] = [];
    page.on('request', (r) => {
      if (new URL(r.url()).hostname !== '127.0.0.1') outside.push(r.url());
    });
    await page.goto(built.url + '/');
    await expect(page.locator('.lum-pill-name').textContent({ timeout: 60_000 })).resolves.toBe('First Contact');
    expect(await liveCardCount(page)).toBe(9);

    const universes = Object.values(await readStore(page, 'lum-universes', 'universes')) as { id: string; name: string }[];
    expect(universes.map((u) => u.name)).toEqual(['First Contact']);
    expect(universes[0].id).toMatch(/^[0-9a-f]{16}$/);
    expect(universes[0].id).not.toBe('5f1c0a7e93d24b68');
    expect(await page.evaluate(() => localStorage.getItem('lum-active-universe-id'))).toBe(universes[0].id);

    expect(Object.keys(await readStore(page, 'lum-cardtext', 'cardText'))).toHaveLength(9);
    expect(Object.keys(await readStore(page, 'lum-blobs', 'cardSvgs'))).toHaveLength(8);
    expect(Object.keys(await readStore(page, 'lum-blobs', 'cardScenes'))).toHaveLength(8);
    const state = JSON.parse((await page.evaluate(() => localStorage.getItem('lum-app-state'))) ?? '{}');
    expect(state.signs).toHaveLength(8);
    expect(state.globes.map((g: { title: string }) => g.title)).toEqual(['START-HERE']);
    expect(await page.evaluate(() => document.documentElement.getAttribute('data-mode'))).toBe('space');
    // The terms gate asks once.
    await page.getByRole('button', { name: 'I Accept' }).click();
    await page.reload();
    await expect(page.locator('.lum-pill-name').textContent({ timeout: 60_000 })).resolves.toBe('First Contact');
    await expect(page.getByRole('button', { name: 'I Accept' }).count()).resolves.toBe(0);
    expect(outside).toEqual([]);
  });

  it('records present but an unknown active id boot the newest universe', async () => {
    const page = await freshPage();
    await page.goto(built.url + '/');
    await expect(page.locator('.lum-pill-name').textContent({ timeout: 60_000 })).resolves.toBe('First Contact');
    await page.evaluate(async () => {
      const conn = await new Promise<IDBDatabase>((resolve, reject) => {
        const req = indexedDB.open('lum-universes');
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => reject(req.error);
      });
      const appState = { globes: [{ id: 'g1', title: 'Later', x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: ['k1', 'k2'] }], icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [], focusedGlobeId: null, openedCardId: null };
      const tx = conn.transaction('universes', 'readwrite');
      tx.objectStore('universes').put({
        id: '0123456789abcdef',
        name: 'Newest',
        createdAt: Date.now(),
        updatedAt: Date.now() + 60_000,
        bundle: { localStorage: { 'lum-app-state': JSON.stringify(appState), 'lum-view-mode': 'paper' }, blobs: {} },
        history: [],
      });
      await new Promise((resolve) => (tx.oncomplete = resolve));
      conn.close();
      localStorage.setItem('lum-active-universe-id', 'no-such-universe');
    });
    await page.reload();
    await expect(page.locator('.lum-pill-name').textContent({ timeout: 60_000 })).resolves.toBe('Newest');
    expect(await liveCardCount(page)).toBe(2);
    expect(await page.evaluate(() => localStorage.getItem('lum-active-universe-id'))).toBe('0123456789abcdef');
    expect(await page.evaluate(() => document.documentElement.getAttribute('data-mode'))).toBe('paper');
  });

  it('a universe saved as .verse and opened in another fresh profile has the same content hash', async () => {
    const first = await freshPage();
    await first.goto(dev.url + '/e2e/pages/universes.html');
    const id = await first.evaluate(() => universesPage.booted);
    const hash = await first.evaluate((u) => universesPage.contentHash(u), id);
    const [download] = await Promise.all([first.waitForEvent('download'), first.evaluate((u) => universesPage.saveToFile(u), id)]);
    expect(download.suggestedFilename()).toBe('First Contact.verse');
    const text = await readFile((await download.path()) as string, 'utf8');
    expect(JSON.parse(text)).toMatchObject({ schemaVersion: 1, universe: { version: 3, type: 'universe', id, name: 'First Contact' } });

    const second = await freshPage();
    await second.goto(dev.url + '/e2e/pages/universes.html');
    await second.evaluate(() => universesPage.booted);
    // Opening enters the universe, which reloads the page.
    await Promise.all([second.waitForEvent('load'), second.evaluate(([t]) => void universesPage.openFile(t, 'First Contact.verse'), [text] as const)]);
    const opened = await second.evaluate(() => universesPage.booted);
    expect(opened).toBe(id);
    expect(await second.evaluate(() => universesPage.activeId())).toBe(id);
    expect(await second.evaluate((u) => universesPage.contentHash(u), id)).toBe(hash);
    expect((await second.evaluate(() => universesPage.list())).map((u) => u.name).sort()).toEqual(['First Contact', 'First Contact (2)']);
  });

  it('a file that overflows the key-value store leaves the open universe whole, says so, and the next save keeps it', async () => {
    const page = await freshPage();
    const alerts: string[] = [];
    page.on('dialog', (d) => alerts.push(d.message()));
    await page.goto(dev.url + '/e2e/pages/universes.html');
    const id = await page.evaluate(() => universesPage.booted);
    // This browser's quota in characters, so the file fits only part way.
    const quota = await page.evaluate(() => {
      let lo = 0;
      let hi = 64 * 1024 * 1024;
      while (hi - lo > 1024) {
        const mid = Math.floor((lo + hi) / 2);
        try {
          localStorage.setItem('probe', 'x'.repeat(mid));
          lo = mid;
        } catch {
          hi = mid;
        }
      }
      localStorage.removeItem('probe');
      return lo;
    });
    // The open universe's app state is large: with the file's view mode still
    // in place, putting it back would not fit.
    const liveState = await page.evaluate((padding) => {
      const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}');
      localStorage.setItem('lum-app-state', JSON.stringify({ ...state, pad: 'p'.repeat(padding) }));
      return localStorage.getItem('lum-app-state');
    }, Math.floor(quota * 0.3));
    const appState = { globes: [], icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [], focusedGlobeId: null, openedCardId: null, pad: 'q'.repeat(Math.floor(quota * 0.3)) };
    const file = JSON.stringify({
      schemaVersion: 1,
      universe: { version: 3, type: 'universe', id: 'cccccccccccccccc', createdAt: '2026-01-01T00:00:00.000Z', name: 'Overflow', exportName: 'Overflow', bundle: { localStorage: { 'lum-view-mode': 'v'.repeat(Math.floor(quota * 0.75)), 'lum-app-state': JSON.stringify(appState) }, blobs: {} } },
    });

    await page.evaluate(([t]) => universesPage.openFile(t, 'Overflow.verse'), [file] as const);

    expect(alerts).toHaveLength(1);
    expect(alerts[0]).toMatch(/^"Overflow" was imported and added to your universe list, but couldn't be opened automatically — staying on the current universe\./);
    expect(await page.evaluate(() => universesPage.activeId())).toBe(id);
    expect(await page.evaluate(() => localStorage.getItem('lum-app-state'))).toBe(liveState);
    expect(await page.evaluate(() => localStorage.getItem('lum-view-mode'))).toBe('space');
    expect(Object.keys(await readStore(page, 'lum-cardtext', 'cardText'))).toHaveLength(9);
    expect(Object.keys(await readStore(page, 'lum-blobs', 'cardSvgs'))).toHaveLength(8);
    const stored = (await readStore(page, 'lum-universes', 'universes'))[id] as { bundle: { localStorage: Record<string, string> } };
    expect(stored.bundle.localStorage['lum-app-state']).toBe(liveState);
  });
});

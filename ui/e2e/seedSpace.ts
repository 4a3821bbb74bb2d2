// Seeding the shell page with globes, cubes and card records: records go
// straight into the card text database and the lists into the stored app
// state; the reload that follows shows them.

import type { BrowserContext, Page } from 'playwright-core';
import type { Browser } from 'playwright-core';
import type { Cube, Globe } from '../src/space/state/types';

export type Meta = Record<string, unknown>;

export const SHELL_PAGE = '/e2e/pages/shell.html';
export const DEADLINE = { timeout: 30_000 };

export interface Space {
  globes: Globe[];
  cubes?: Cube[];
  orphanCardIds?: string[];
  records: Record<string, Meta>;
}

export const globe = (id: string, title: string, x: number, y: number, cardIds: string[], extra: Partial<Globe> = {}): Globe => ({
  id,
  title,
  x,
  y,
  ringColor: '#9298A3',
  cardIds,
  ...extra,
});

export async function openShell(browser: Browser, baseUrl: string, contexts: BrowserContext[]): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  contexts.push(context);
  await context.addInitScript(() => {
    if (location.protocol !== 'http:') return;
    if (localStorage.getItem('lum-terms-acceptance') === null) {
      localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
    }
  });
  await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
  const page = await context.newPage();
  page.on('dialog', (d) => void d.accept());
  await page.goto(baseUrl + SHELL_PAGE);
  await page.locator('.lum-header').waitFor(DEADLINE);
  return page;
}

/** Replaces the universe's globes, cubes, tray and templates with `space`, then reloads. */
export async function seedSpace(page: Page, space: Space): Promise<void> {
  await page.evaluate(async (s) => {
    const conn = await new Promise<IDBDatabase>((resolve, reject) => {
      const req = indexedDB.open('lum-cardtext');
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const tx = conn.transaction('cardText', 'readwrite');
    for (const [id, rec] of Object.entries(s.records)) tx.objectStore('cardText').put(rec, id);
    await new Promise((resolve) => (tx.oncomplete = resolve));
    conn.close();
    const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as Record<string, unknown>;
    Object.assign(state, {
      globes: s.globes,
      cubes: s.cubes ?? [],
      orphanCardIds: s.orphanCardIds ?? [],
      templates: [],
      signs: [],
      icons: [],
      spacePorts: [],
      focusedGlobeId: null,
      focusedCubeId: null,
      openedCardId: null,
    });
    localStorage.setItem('lum-app-state', JSON.stringify(state));
  }, space);
  await page.reload();
  await page.locator('.lum-header').waitFor(DEADLINE);
}

/** One card's record as the database holds it. */
export function storedRecord(page: Page, cardId: string): Promise<Meta | null> {
  return page.evaluate(async (id) => {
    const conn = await new Promise<IDBDatabase>((resolve, reject) => {
      const req = indexedDB.open('lum-cardtext');
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    try {
      const req = conn.transaction('cardText', 'readonly').objectStore('cardText').get(id);
      return await new Promise<Meta | null>((resolve, reject) => {
        req.onsuccess = () => resolve((req.result as Meta | undefined) ?? null);
        req.onerror = () => reject(req.error);
      });
    } finally {
      conn.close();
    }
  }, cardId);
}

export const storedState = (page: Page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { focusedGlobeId: string | null; openedCardId: string | null });

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { checkPageErrorsPerTest, launchBrowser, startDevServer, watchPageErrors, type RunningServer } from './harness';
import type { BundlePage, Seed } from './pages/bundle';

declare const bundlePage: BundlePage;

function drawing(n: number): string {
  const points = Array.from({ length: 4000 }, (_, i) => `${(i * 7 + n) % 997},${(i * 13 + n) % 991}`).join(' ');
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 1000"><text>Ünïcødé ✓ “${n}”</text><polyline points="${points}"/></svg>`;
}

function scene(n: number): string {
  return JSON.stringify({ type: 'scene', elements: [{ id: `e${n}`, type: 'freedraw', points: [[0, n], [n, 0]] }], appState: {} });
}

const CARDS = ['c1-mu4jnebe-qi8x', 'c-fc11-fa3d76', 'c-draft-mu4k0000-a1b2c3', 'c-0123456789abcdef'];

function seed(): Seed {
  const appState = {
    globes: [{ id: 'g1', title: 'Plans', x: 0.4, y: 0.3, ringColor: '#4A7AE8', cardIds: [CARDS[0], CARDS[1]] }],
    icons: [{ id: 'i1', source: { kind: 'photo', dataUrl: '' }, frameColor: 'none', x: 0.1, y: 0.1 }],
    signs: [],
    spacePorts: [],
    templates: [],
    cubes: [{ id: 'cube1', title: 'Cube', x: 0.6, y: 0.6, cardIds: [CARDS[2]], moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null }],
    orphanCardIds: [CARDS[3]],
    focusedGlobeId: null,
    openedCardId: null,
  };
  const records: Seed['records'] = {};
  const svgs: Seed['svgs'] = {};
  const scenes: Seed['scenes'] = {};
  CARDS.forEach((id, n) => {
    records[id] = {
      headline: `Card “${n}”`,
      textHtml: `<p>Line ${n}</p><ul><li>é ✓</li></ul>`,
      textSize: 'lg',
      tags: ['alpha', `t${n}`],
      searchPhrases: 'find me',
      textPanelRatio: n / 4,
      createdAt: 1_700_000_000_000 + n,
      updatedAt: 1_700_000_100_000 + n,
    };
    svgs[id] = drawing(n);
    scenes[id] = scene(n);
  });
  return {
    kv: {
      'lum-active-universe-id': '00000000000000aa',
      'lum-app-state': JSON.stringify(appState),
      'lum-view-mode': 'paper',
      'lum-storage-compact-ts': '1700000000000',
    },
    records,
    svgs,
    scenes,
    photos: { i1: 'data:image/jpeg;base64,' + 'A'.repeat(20_000) },
  };
}

async function openPage(browser: Browser, url: string): Promise<Page> {
  const context = watchPageErrors(await browser.newContext());
  const page = await context.newPage();
  await page.goto(`${url}/e2e/pages/bundle.html`);
  await page.waitForFunction(() => 'bundlePage' in window);
  await page.evaluate(() => bundlePage.ready());
  return page;
}

async function reload(page: Page): Promise<void> {
  await page.reload();
  await page.waitForFunction(() => 'bundlePage' in window);
  await page.evaluate(() => bundlePage.ready());
}

checkPageErrorsPerTest();

describe('universe bundle in the browser', () => {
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

  it('packs a universe, survives a reload, and unpacks into a fresh profile unchanged', async () => {
    const data = seed();
    const source = await openPage(browser, server.url);
    await source.evaluate((s) => bundlePage.seed(s), data);
    await reload(source);
    const bundle = await source.evaluate(() => bundlePage.pack());

    const target = await openPage(browser, server.url);
    expect((await target.evaluate(() => bundlePage.live())).records).toEqual({});
    await target.evaluate((b) => bundlePage.unpack(b), bundle);
    await reload(target);
    const live = await target.evaluate(() => bundlePage.live());

    expect(live.records).toEqual(data.records);
    expect(live.blobs).toEqual({ cardSvgs: data.svgs, cardScenes: data.scenes, iconPhotos: data.photos });
    const { ['lum-active-universe-id']: _global, ...perUniverse } = data.kv;
    expect(live.kv).toEqual(perUniverse);
    expect(await target.evaluate(() => bundlePage.pack())).toEqual(bundle);

    await source.context().close();
    await target.context().close();
  });
});

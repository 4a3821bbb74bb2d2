// The same views drawn by the real host (WebKitGTK) and by Chromium at the
// same size, compared with a perceptual diff: faults that only one engine
// shows (see-through faces, jumbled tiles) differ by far more than the
// engines' text rendering does.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import type { Browser, Page } from 'playwright-core';
import type { WebDriver } from 'selenium-webdriver';
import { launchBrowser, startStaticServer, type RunningServer } from '../harness';
import { js, realInput, startDriver, until, type Driver, type Point, type RealInput } from './host';

/**
 * Largest share of differing pixels. Views that look right in both engines
 * differ by 0.3–1.3 % (text antialiasing, canvas rasterising); the same view
 * in a different state differs by over 10 %.
 */
const MAX_DIFFERENT = 0.03;
const OUT = join(tmpdir(), 'lumora-pictures');

/** One engine, driven through the same steps. */
interface Engine {
  name: string;
  eval<T>(body: string): Promise<T>;
  click(at: Point, count?: number): Promise<void>;
  key(combo: string): Promise<void>;
  /** Moves the pointer to an empty corner, so nothing shows a hover. */
  park(): Promise<void>;
  screenshot(): Promise<Buffer>;
}

const PARK: Point = { x: 4, y: 200 };

function webkitEngine(w: WebDriver, input: RealInput): Engine {
  return {
    name: 'webkit',
    eval: (body) => js(w, body),
    click: (at, count) => input.click(at, count),
    key: (combo) => input.key(combo),
    park: () => input.move(PARK),
    screenshot: async () => Buffer.from(await w.takeScreenshot(), 'base64'),
  };
}

function chromiumEngine(page: Page): Engine {
  const keyName = (combo: string) => combo.replace('ctrl+', 'Control+');
  return {
    name: 'chromium',
    eval: (body) => page.evaluate(`(() => { ${body} })()`),
    click: (at, count = 1) => page.mouse.click(at.x, at.y, { clickCount: count }),
    key: (combo) => page.keyboard.press(keyName(combo)),
    park: () => page.mouse.move(PARK.x, PARK.y),
    screenshot: () => page.screenshot(),
  };
}

const centreOf = (e: Engine, selector: string) =>
  until(`${selector} in ${e.name}`, () =>
    e.eval<Point | null>(
      `const el = document.querySelector(${JSON.stringify(selector)}); if (!el) return null;
       const r = el.getBoundingClientRect(); return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
    ),
  );

const centreOfButton = (e: Engine, text: string) =>
  until(`the ${text} button in ${e.name}`, () =>
    e.eval<Point | null>(
      `const el = [...document.querySelectorAll('button')].find((b) => b.textContent.trim().endsWith(${JSON.stringify(text)}));
       if (!el) return null; const r = el.getBoundingClientRect(); return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
    ),
  );

const shown = (e: Engine, selector: string) => e.eval<boolean>(`return !!document.querySelector(${JSON.stringify(selector)})`);

/** A screenshot once two in a row are the same: the view has settled. */
async function settled(e: Engine): Promise<PNG> {
  let last: Buffer | null = null;
  const shot = await until(
    `${e.name} to settle`,
    async () => {
      const now = await e.screenshot();
      const same = last !== null && now.equals(last);
      last = now;
      return same ? now : null;
    },
    30_000,
  );
  return PNG.sync.read(shot);
}

/** Share of pixels that differ perceptibly, ignoring antialiased edges. */
function difference(a: PNG, b: PNG, name: string): number {
  expect([a.width, a.height]).toEqual([b.width, b.height]);
  const diff = new PNG({ width: a.width, height: a.height });
  const count = pixelmatch(a.data, b.data, diff.data, a.width, a.height, { threshold: 0.1, includeAA: false });
  mkdirSync(OUT, { recursive: true });
  writeFileSync(join(OUT, `${name}-webkit.png`), PNG.sync.write(a));
  writeFileSync(join(OUT, `${name}-chromium.png`), PNG.sync.write(b));
  writeFileSync(join(OUT, `${name}-diff.png`), PNG.sync.write(diff));
  return count / (a.width * a.height);
}

describe('the same views in WebKitGTK and Chromium', () => {
  let driver: Driver;
  let browser: Browser;
  let server: RunningServer;
  let engines: Engine[];

  beforeAll(async () => {
    driver = await startDriver();
    const w = await driver.launch();
    await until('the shell', () => js(w, `return document.querySelector('.lum-pill-name')`), 60_000);
    const size = await js<{ width: number; height: number }>(w, 'return { width: innerWidth, height: innerHeight }');
    server = await startStaticServer();
    browser = await launchBrowser();
    const page = await (await browser.newContext({ viewport: size })).newPage();
    await page.goto(`${server.url}/index.html`);
    engines = [webkitEngine(w, await realInput(w)), chromiumEngine(page)];
    for (const e of engines) {
      await e.click(await centreOf(e, '.lum-terms-gate button'));
      await until('the gate to close', async () => !(await shown(e, '.lum-terms-gate')));
      // The status pill differs by design (age of the last save; the browser's
      // storage-at-risk mark), so it is left out of the pictures.
      await e.eval(`const s = document.createElement('style'); s.textContent = '.lum-pill { visibility: hidden }'; document.head.append(s);`);
      await e.click(await centreOf(e, 'button[aria-label="Pause motion"]'));
      await until('still mode', () => shown(e, 'button[aria-label="Resume motion"]'));
    }
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
    await driver?.stop();
  });

  async function compare(name: string): Promise<number> {
    await each((e) => e.park());
    const [webkit, chromium] = await Promise.all(engines.map((e) => settled(e)));
    const share = difference(webkit, chromium, name);
    console.log(`[pictures] ${name}: ${(share * 100).toFixed(2)} % of pixels differ`);
    return share;
  }

  /** Runs a step in both engines. */
  const each = async (step: (e: Engine) => Promise<unknown>) => {
    for (const e of engines) await step(e);
  };
  const firstGlobe = (e: Engine) => e.eval<string>(`return JSON.parse(localStorage.getItem('lum-app-state')).globes.find((g) => !g.moonOfGlobeId).id`);
  const firstCube = (e: Engine) => e.eval<string>(`return JSON.parse(localStorage.getItem('lum-app-state')).cubes[0].id`);

  it('the gallery in still mode', async () => {
    expect(await compare('gallery')).toBeLessThan(MAX_DIFFERENT);
  });

  it('paper mode', async () => {
    await each(async (e) => e.click(await centreOf(e, '.lum-mode-group button:nth-child(2)')));
    const share = await compare('paper');
    await each(async (e) => e.click(await centreOf(e, '.lum-mode-group button:nth-child(1)')));
    expect(share).toBeLessThan(MAX_DIFFERENT);
  });

  it('a focused globe', async () => {
    await each(async (e) => {
      await e.click(await centreOf(e, `[data-drop-globe="${await firstGlobe(e)}"]`));
      await until('the focused globe', () => shown(e, '.lum-focused--globe'));
    });
    expect(await compare('focused-globe')).toBeLessThan(MAX_DIFFERENT);
  });

  // Engine against engine: a look that is wrong in both alike passes here.
  it('a private globe', async () => {
    await each(async (e) => {
      await e.click(await centreOf(e, '.lum-focused--globe button[title^="Privacy screen"]'));
      await until('the privacy screen', () => shown(e, '.lum-focused--globe button[title^="Privacy screen ON"]'));
    });
    const share = await compare('private-globe');
    await each(async (e) => {
      await e.click(await centreOfButton(e, 'Gallery'));
      await until('the gallery', async () => !(await shown(e, '.lum-focused--globe')));
    });
    expect(share).toBeLessThan(MAX_DIFFERENT);
  });

  it('a focused cube', async () => {
    await each(async (e) => {
      await e.click(await centreOf(e, `[data-drop-cube="${await firstCube(e)}"]`));
      await until('the focused cube', () => shown(e, '.lum-focused--cube'));
    });
    expect(await compare('focused-cube')).toBeLessThan(MAX_DIFFERENT);
  });
});

// The Cube Presenter in the real host: PRESENT in the main window opens a
// host window of its own, titled after the globe by its document, which
// spins its cube, unpacks to the grid and draws nothing while at rest there.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { WebDriver } from 'selenium-webdriver';
import { js, realInput, startDriver, until, windowId, type Driver, type Point, type RealInput } from './host';

const START_GLOBE = 'START-HERE';
const PRESENTER_TITLE = `${START_GLOBE} — Quillfern`;

/** The centre of `selector`; markers without a box (the gallery's globe anchors) count too. */
async function centre(w: WebDriver, selector: string, boxless = false): Promise<Point> {
  return until(`${selector} on screen`, () =>
    js<Point | null>(
      w,
      `const e = document.querySelector(${JSON.stringify(selector)});
       if (!e) return null;
       const r = e.getBoundingClientRect();
       return ${boxless} || (r.width > 0 && r.height > 0) ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;`,
    ),
  );
}

const frames = (w: WebDriver) => js<number>(w, 'return window.lumPresenterFrames ?? 0');
const altitude = (w: WebDriver) => js<string | null>(w, `return document.getElementById('root')?.dataset.altitude ?? null`);

describe('the Cube Presenter in the real host', () => {
  let driver: Driver;
  let w: WebDriver;
  let input: RealInput;
  let main: string;

  beforeAll(async () => {
    driver = await startDriver();
    w = await driver.launch();
    await until('the shell', () => js<boolean>(w, `return !!document.querySelector('.lum-pill-name')`), 60_000);
    main = await w.getWindowHandle();
    input = await realInput(w);
    await until('the terms accepted', async () => {
      if (await js<boolean>(w, `return !document.querySelector('.lum-terms-gate')`)) return true;
      await input.key('Return');
      return false;
    });
  });

  afterAll(async () => {
    await driver?.stop();
  });

  // A failed try leaves no presenter behind for the retry.
  afterEach(async () => {
    for (const handle of await w.getAllWindowHandles()) {
      if (handle === main) continue;
      await w.switchTo().window(handle);
      await w.close();
    }
    await w.switchTo().window(main);
    input = await realInput(w);
  });

  it('PRESENT opens the presenter window on the globe’s cards; it unpacks and rests without drawing', async () => {
    if (!(await js<boolean>(w, `return !!document.querySelector('.lum-present .lum-control')`)))
      await input.click(await centre(w, '[data-drop-globe]', true));
    await until('the focused globe', () => js<boolean>(w, `return !!document.querySelector('.lum-present .lum-control')`));
    const before = await w.getAllWindowHandles();
    await input.click(await centre(w, '.lum-present .lum-control'));
    await until('the headline field', () => js<boolean>(w, `return document.activeElement?.id === 'lum-present-headline'`));
    await input.type('Orbit review');
    await input.key('Return');

    const handle = await until('the presenter window', async () => (await w.getAllWindowHandles()).find((h) => !before.includes(h)), 60_000);
    await w.switchTo().window(handle);
    await until('the cube', () => js<boolean>(w, `return !!document.querySelector('.lum-pr-cube')`), 60_000);
    expect(await js<number>(w, `return document.querySelectorAll('.lum-pr-tile-cube:not(.lum-pr-tile-blank)').length`)).toBe(7);
    expect(await js<string>(w, `return document.querySelector('.lum-pr-headline')?.textContent ?? ''`)).toBe('Orbit review');
    // The host window takes the document's title: the presenter may not set it itself.
    const xid = await windowId(PRESENTER_TITLE);
    expect(xid).toMatch(/^\d+$/);
    // A picture of the real window to look at, when asked for.
    const shot = async (name: string) => {
      const file = process.env.LUMORA_PRESENTER_SHOT;
      if (!file) return;
      await new Promise((ok) => setTimeout(ok, 2000));
      await promisify(execFile)('bash', ['-c', `xwd -id ${xid} -silent | convert xwd:- ${file.replace(/\.png$/, '')}-${name}.png`]);
    };

    // The idle spin draws frames at the cube.
    const spinStart = await frames(w);
    await until('the spin', async () => (await frames(w)) > spinStart + 5);

    const pen = await realInput(w, PRESENTER_TITLE);
    await shot('cube');
    const size = await js<{ w: number; h: number }>(w, 'return { w: innerWidth, h: innerHeight }');
    await pen.click({ x: size.w / 2, y: size.h * 0.45 }, 2);
    await until('the grid', async () => (await altitude(w)) === 'GRID');
    expect(await js<number>(w, `return document.querySelectorAll('.lum-pr-tile-grid').length`)).toBe(7);

    await shot('grid');

    // At rest on the grid nothing is drawn.
    await new Promise((ok) => setTimeout(ok, 300));
    const resting = await frames(w);
    await new Promise((ok) => setTimeout(ok, 1500));
    expect(await frames(w)).toBe(resting);

    await pen.click(await centre(w, '.lum-pr-tile-grid'));
    await until('a slide', async () => (await altitude(w)) === 'SLIDE');
    await shot('slide');
    await pen.key('Escape');
    await until('the grid again', async () => (await altitude(w)) === 'GRID');
    await pen.key('Escape');
    await until('back at the cube', async () => (await altitude(w)) === 'CUBE');
    await until('the spin again', async () => (await frames(w)) > resting + 5);
  });

  it('the card index in the main window shows the starter globe’s row of cards', async () => {
    await w.switchTo().window(main);
    input = await realInput(w);
    const indexShown = () => js<boolean>(w, `return !!document.querySelector('.lum-cindex')`);
    if (!(await indexShown())) {
      // The first click on a window that was behind may only bring it forward.
      await until('the View menu', async () => {
        if (await js<boolean>(w, `return !!document.querySelector('.lum-menu-popup')`)) return true;
        await input.click(await centre(w, '[data-menu="view"]'));
        await new Promise((ok) => setTimeout(ok, 300));
        return false;
      });
      const entry = await until('the Globe Grid entry', () =>
        js<Point | null>(
          w,
          `const e = [...document.querySelectorAll('.lum-menu-popup [role=menuitem]')].find((x) => x.textContent.includes('Globe Grid'));
           if (!e) return null;
           const r = e.getBoundingClientRect();
           return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
        ),
      );
      await input.click(entry);
    }
    await until('the card index', () => js<boolean>(w, `return !!document.querySelector('.lum-cindex__row')`));
    expect(await js<number>(w, `return document.querySelectorAll('[data-kind="globe"] [data-index-card]').length`)).toBe(7);
    const file = process.env.LUMORA_PRESENTER_SHOT;
    if (file) {
      await new Promise((ok) => setTimeout(ok, 2000));
      await promisify(execFile)('bash', ['-c', `xwd -id ${input.window.id} -silent | convert xwd:- ${file.replace(/\.png$/, '')}-index.png`]);
    }
  });
});

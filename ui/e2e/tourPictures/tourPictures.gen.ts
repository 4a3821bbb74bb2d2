// Regenerates the tour pictures in data/tours/ from the built app: a fixed
// universe (the starter universe plus a few elements and a mind map, fixed
// ids, fixed clock, seeded randomness) in a fixed window, each view a tour
// step points at, in both themes, cut to the picture's shape and scaled to
// the size the tour player shows. Run by scripts/tour-pictures after `make ui`.

import { existsSync } from 'node:fs';
import { mkdir, readdir, rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { DIST, UI_ROOT, launchBrowser, startStaticServer } from '../harness';
import { TOURS } from '../../src/space/shell/tours/tours';
import { PICTURE_HEIGHT, PICTURE_WIDTH, type PictureManifest } from '../../src/space/shell/tours/tourPictures';
import { frameAround, type Box } from './framing';
import { BOARD_SHOTS, MAIN_SHOTS, WAIT, type Shot, type ShotContext } from './shots';

const OUT = join(UI_ROOT, 'data/tours');
const WINDOW = { width: 1280, height: 720 };
/** A cut is never narrower than this, so a small part keeps enough of its surroundings to be recognised. */
const MIN_CUT = 600;
const MODES = ['space', 'paper'] as const;
type Mode = (typeof MODES)[number];
/** 18 March 2026, 10:30 UTC: a Wednesday morning. */
const FIXED_NOW = Date.UTC(2026, 2, 18, 10, 30);
const QUALITY = 0.8;

async function newContext(browser: Browser, url: string): Promise<BrowserContext> {
  const context = await browser.newContext({ viewport: WINDOW, deviceScaleFactor: 1, locale: 'en-US', timezoneId: 'UTC', colorScheme: 'dark' });
  await context.clock.setFixedTime(FIXED_NOW);
  await context.addInitScript(() => {
    // Seeded randomness: the same stars, spots and ids on every run.
    let seed = 0x2f6b1d3;
    Math.random = () => {
      seed = (seed + 0x6d2b79f5) | 0;
      let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
      t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    if (location.protocol !== 'http:') return;
    if (localStorage.getItem('lum-terms-acceptance') === null) {
      localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
    }
  });
  // A blank page of the app's origin, to change storage while no window of the app runs.
  await context.route(`${url}/__blank`, (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>blank</title>' }));
  await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
  return context;
}

/** Every load starts from `base` (the starter universe's signs and elements), then `patch`. */
function loader(url: string, mode: Mode, base: Record<string, unknown>): ShotContext['load'] {
  return async (page, patch = {}) => {
    await page.goto(`${url}/__blank`);
    await page.evaluate(
      ({ patch, mode, base }) => {
        const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as Record<string, unknown>;
        const clean = { openedCardId: null, focusedGlobeId: null, focusedCubeId: null };
        localStorage.setItem('lum-app-state', JSON.stringify({ ...state, ...clean, ...base, ...patch }));
        localStorage.setItem('lum-view-mode', mode);
      },
      { patch, mode, base },
    );
    await page.goto(`${url}/`);
    await page.locator('.lum-header').waitFor(WAIT);
    await page.waitForTimeout(800);
  };
}

/** First boot seeds the starter universe; its signs and elements are what every load restores. */
async function seedUniverse(page: Page, url: string): Promise<Record<string, unknown>> {
  await page.goto(`${url}/`);
  await page.locator('.lum-header').waitFor(WAIT);
  await page.waitForTimeout(1500);
  return page.evaluate(() => {
    const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { signs: unknown[]; templates: unknown[] };
    return { signs: state.signs, templates: state.templates };
  });
}

/** Scales a PNG down to the picture size in the browser and encodes it as WebP. */
async function encode(scaler: Page, png: Buffer): Promise<Buffer> {
  const data = await scaler.evaluate(
    async ({ src, width, height, quality }) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      // Halving steps keep thin lines and text from shimmering.
      let canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      canvas.getContext('2d')!.drawImage(img, 0, 0);
      while (canvas.width / 2 >= width) {
        const half = document.createElement('canvas');
        half.width = Math.round(canvas.width / 2);
        half.height = Math.round(canvas.height / 2);
        const g = half.getContext('2d')!;
        g.imageSmoothingQuality = 'high';
        g.drawImage(canvas, 0, 0, half.width, half.height);
        canvas = half;
      }
      const out = document.createElement('canvas');
      out.width = width;
      out.height = height;
      const g = out.getContext('2d')!;
      g.imageSmoothingQuality = 'high';
      g.drawImage(canvas, 0, 0, width, height);
      return out.toDataURL('image/webp', quality);
    },
    { src: `data:image/png;base64,${png.toString('base64')}`, width: PICTURE_WIDTH, height: PICTURE_HEIGHT, quality: QUALITY },
  );
  if (!data.startsWith('data:image/webp;base64,')) throw new Error('the browser did not encode WebP');
  return Buffer.from(data.slice(data.indexOf(',') + 1), 'base64');
}

async function take(page: Page, scaler: Page, focus: Box | null): Promise<Buffer> {
  const clip = focus === null ? { x: 0, y: 0, ...WINDOW } : frameAround(focus, WINDOW, PICTURE_WIDTH / PICTURE_HEIGHT, MIN_CUT);
  // The caret blinks: hide it so two runs give the same picture.
  await page.addStyleTag({ content: '* { caret-color: transparent !important; }' }).catch(() => undefined);
  return encode(scaler, await page.screenshot({ clip, animations: 'disabled' }));
}

/** Every subject the tours name, each taken in both themes. */
async function shootAll(browser: Browser, url: string, scaler: Page): Promise<Map<string, Record<Mode, Buffer>>> {
  const shots = new Map<string, Partial<Record<Mode, Buffer>>>();
  const debug = process.env.LUMORA_TOUR_PICTURES_DEBUG;
  const keep = (subject: string, mode: Mode, picture: Buffer) => {
    shots.set(subject, { ...shots.get(subject), [mode]: picture });
    // A folder to watch the pictures arrive in while a shot is being worked on.
    if (debug) void writeFile(join(debug, `${subject}-${mode}.webp`), picture);
  };
  for (const mode of MODES) {
    const context = await newContext(browser, url);
    try {
      const page = await context.newPage();
      page.on('dialog', (d) => void d.accept());
      const ctx: ShotContext = { url, mode, load: loader(url, mode, await seedUniverse(page, url)) };
      await ctx.load(page);
      // The board first: the map it makes then shows in the main window's grid.
      for (const [subject, shot] of Object.entries(BOARD_SHOTS)) {
        keep(subject, mode, await take(page, scaler, await run(subject, mode, shot, page, ctx)));
      }
      for (const [subject, shot] of Object.entries(MAIN_SHOTS)) {
        await ctx.load(page);
        keep(subject, mode, await take(page, scaler, await run(subject, mode, shot, page, ctx)));
      }
    } finally {
      await context.close();
    }
  }
  const complete = new Map<string, Record<Mode, Buffer>>();
  for (const [subject, pair] of shots) if (pair.space && pair.paper) complete.set(subject, { space: pair.space, paper: pair.paper });
  return complete;
}

async function run(subject: string, mode: Mode, shot: Shot, page: Page, ctx: ShotContext): Promise<Box | null> {
  try {
    return await shot(page, ctx);
  } catch (e) {
    throw new Error(`the "${subject}" picture (${mode}) could not be set up: ${e instanceof Error ? e.message : String(e)}`);
  }
}

it('regenerates the tour pictures and their manifest', async () => {
  if (!existsSync(join(DIST, 'index.html'))) throw new Error('no built app in ui/dist: run `make ui` first');
  const pictured = TOURS.flatMap((t) => t.steps.filter((s) => s.picture !== undefined));
  const subjects = new Set(pictured.map((s) => s.picture as string));
  for (const subject of subjects) {
    if (!(subject in MAIN_SHOTS) && !(subject in BOARD_SHOTS)) throw new Error(`no shot set up for the picture "${subject}"`);
  }

  const server = await startStaticServer(DIST);
  const browser = await launchBrowser();
  try {
    const scalerContext = await browser.newContext();
    const scaler = await scalerContext.newPage();
    const pictures = await shootAll(browser, server.url, scaler);

    await mkdir(OUT, { recursive: true });
    for (const name of await readdir(OUT)) if (/\.(webp|png)$/.test(name)) await rm(join(OUT, name));
    // One file when the view looks the same in both themes.
    const files = new Map<string, Record<Mode, string>>();
    let total = 0;
    for (const subject of [...subjects].sort()) {
      const pair = pictures.get(subject as string);
      if (!pair) throw new Error(`no picture taken for "${subject}"`);
      const same = pair.space.equals(pair.paper);
      const names = same ? { space: `${subject}.webp`, paper: `${subject}.webp` } : { space: `${subject}-space.webp`, paper: `${subject}-paper.webp` };
      for (const mode of MODES) {
        if (mode === 'paper' && same) continue;
        await writeFile(join(OUT, names[mode]), pair[mode]);
        total += pair[mode].length;
      }
      files.set(subject as string, names);
    }
    const manifest: PictureManifest = {};
    for (const step of pictured) manifest[step.id] = files.get(step.picture as string)!;
    await writeFile(join(OUT, 'manifest.json'), `${JSON.stringify(manifest, null, 2)}\n`);
    console.log(`tour pictures: ${files.size} subjects, ${Math.round(total / 1024)} KiB in ${OUT}`);
    expect(Object.keys(manifest).length).toBe(pictured.length);
    await scalerContext.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

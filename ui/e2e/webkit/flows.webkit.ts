// A new user's first sessions in the real host (WebKitGTK): each step builds
// on the one before, on one private data folder.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import type { WebDriver } from 'selenium-webdriver';
import {
  HOST_BINARY,
  appRunning,
  js,
  makeProfile,
  realInput,
  startDriver,
  storedOnDisk,
  until,
  type Driver,
  type Profile,
  type RealInput,
  visibleWindows,
  windowId,
  windowPixel,
} from './host';

interface StoredGlobe {
  id: string;
  title: string;
  x: number;
  y: number;
}
interface StoredState {
  globes: StoredGlobe[];
  orphanCardIds: string[];
  openedCardId: string | null;
}

const storedState = (w: WebDriver) =>
  js<StoredState>(w, `return JSON.parse(localStorage.getItem('lum-app-state') ?? 'null')`);
const pillName = (w: WebDriver) => js<string | null>(w, `return document.querySelector('.lum-pill-name')?.textContent ?? null`);
const termsShown = (w: WebDriver) => js<boolean>(w, `return !!document.querySelector('.lum-terms-gate')`);

describe('a new user in the real host', () => {
  let driver: Driver;
  let w: WebDriver;
  let input: RealInput;
  let made: { globe: string; card: string; x: number; y: number };

  beforeAll(async () => {
    driver = await startDriver();
    w = await driver.launch();
  });

  const press = (combo: string) => input.key(combo);
  afterAll(async () => {
    await driver?.stop();
  });

  it('boots First Contact behind the terms gate', async () => {
    await until('the shell', () => pillName(w), 60_000);
    input = await realInput(w);
    expect(await pillName(w)).toBe('First Contact');
    expect(await termsShown(w)).toBe(true);
    // The shell's first text is drawn in the bundled faces, not a fallback.
    const loaded = await js<string[]>(w, `return [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family.replace(/"/g, ''))`);
    for (const family of ['Atkinson Hyperlegible', 'Space Mono', 'Space Grotesk', 'Inter']) expect(loaded).toContain(family);
    // The gate takes the keys: a new globe is not made behind it.
    const before = (await storedState(w))?.globes.length;
    await press('ctrl+g');
    expect((await storedState(w))?.globes.length).toBe(before);
  });

  it('accepting the terms lifts the gate and remembers it', async () => {
    const button = await js<{ x: number; y: number }>(
      w,
      `const b = [...document.querySelectorAll('.lum-terms-gate button')].find((e) => e.textContent.trim() === 'I Accept');
       const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
    );
    await input.move(button);
    await input.down();
    await input.up();
    await until('the gate to close', async () => !(await termsShown(w)));
    expect(await js(w, `return localStorage.getItem('lum-terms-acceptance') !== null`)).toBe(true);
  });

  it('leaves Ctrl+; and Ctrl+. to the page: the Create palette opens, no emoji chooser does', async () => {
    const palette = () => js<boolean>(w, `return !!document.querySelector('[role=toolbar][aria-label="Create palette"]')`);
    const before = await visibleWindows();
    await press('ctrl+period');
    await press('ctrl+semicolon');
    await until('the Create palette', palette);
    // Keys are handled in order: once Escape has closed the palette, any
    // chooser the earlier keys opened would be on screen.
    await press('Escape');
    await until('the palette to close', async () => !(await palette()));
    expect(await visibleWindows()).toEqual(before);
  });

  it('makes a globe and a card from the keyboard', async () => {
    const before = await storedState(w);
    await press('ctrl+g');
    const globe = await until('a new globe', async () => {
      const s = await storedState(w);
      return s.globes.find((g) => !before.globes.some((b) => b.id === g.id));
    });
    await press('ctrl+k');
    const card = await until('an opened card', async () => (await storedState(w)).openedCardId);
    await press('Escape');
    await until('the card to close', async () => (await storedState(w)).openedCardId === null);
    made = { globe: globe.id, card, x: globe.x, y: globe.y };
  });

  it('moves a globe dragged with the pointer', async () => {
    const rect = await js<{ x: number; y: number }>(
      w,
      `const r = document.querySelector('[data-drop-globe="${made.globe}"]').getBoundingClientRect();
       return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
    );
    const by = { x: 160, y: 90 };
    await input.drag(rect, { x: rect.x + by.x, y: rect.y + by.y }, 10);
    const moved = await until('the globe to be stored moved', async () => {
      const g = (await storedState(w)).globes.find((x) => x.id === made.globe)!;
      return g.x !== made.x ? g : null;
    });
    // Right and down, in proportion to the pointer's travel.
    const stage = await js<{ w: number; h: number }>(
      w,
      `const r = document.querySelector('.lum-canvas').getBoundingClientRect(); return { w: r.width, h: r.height };`,
    );
    expect((moved.x - made.x) * stage.w).toBeCloseTo(by.x, -1);
    expect((moved.y - made.y) * stage.h).toBeCloseTo(by.y, -1);
    made = { ...made, x: moved.x, y: moved.y };
  });

  it('saves on Ctrl+S and says so in the pill', async () => {
    await press('ctrl+s');
    await until('the pill to say saved', async () =>
      (await js<string | null>(w, `return document.querySelector('.lum-pill-status')?.textContent ?? null`)) === '✓ Saved just now',
    );
  });

  it('draws the tray’s marquee from the press to the pointer and selects the cards it spans', async () => {
    const trayCards = () => js<number>(w, `return document.querySelectorAll('[data-tray-card]').length`);
    // Two more cards for the tray: each opens in the editor, Escape puts it away.
    for (let n = 0; n < 2; n++) {
      const before = await trayCards();
      await press('ctrl+k');
      await until('an opened card', async () => (await storedState(w)).openedCardId);
      await press('Escape');
      await until('the card in the tray', async () => (await storedState(w)).openedCardId === null && (await trayCards()) > before);
    }
    const centres = await js<{ x: number; y: number }[]>(
      w,
      `return [...document.querySelectorAll('[data-tray-card]')].map((e) => {
         const r = e.getBoundingClientRect();
         return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };
       })`,
    );
    expect(centres.length).toBeGreaterThanOrEqual(3);
    const [first, , third] = centres;
    await input.move(first);
    await input.down();
    await input.move({ x: third.x, y: third.y + 4 }, 8);
    // The box follows the pointer a frame or so behind.
    const box = await until('the marquee to reach the pointer', async () => {
      const r = await js<{ x: number; y: number; right: number } | null>(
        w,
        `const r = document.querySelector('.lum-marquee')?.getBoundingClientRect();
         return r ? { x: r.x, y: r.y, right: r.right } : null;`,
      );
      return r && Math.abs(r.right - third.x) < 6 ? r : null;
    }, 10_000);
    await input.up();
    expect(Math.abs(box.x - first.x)).toBeLessThan(6);
    expect(Math.abs(box.y - first.y)).toBeLessThan(6);
    await until('three tray cards selected', async () => (await js<number>(w, `return document.querySelectorAll('.lum-tray-card.is-selected').length`)) === 3);
    await press('Escape');
  });

  it('hands a .verse file from a second launch to the running instance', async () => {
    const second = spawn(HOST_BINARY, [join(import.meta.dirname, 'fixtures/Voyage.verse')], {
      env: driver.env,
      stdio: 'ignore',
    });
    const code = await new Promise<number | null>((ok) => second.on('exit', ok));
    expect(code).toBe(0);
    await until('the opened universe', async () => (await pillName(w)) === 'Voyage', 60_000);
    const s = await storedState(w);
    expect(s.globes.map((g) => g.title)).toEqual(['Harbour']);
  });
});

// WebKit keeps the storage of WebDriver-controlled views in memory only, so
// what survives a quit is checked on an ordinary launch: real keys in, the
// store on disk read back.
describe('quitting and relaunching the real host', () => {
  let profile: Profile;
  beforeAll(async () => {
    profile = await makeProfile();
  });
  afterAll(async () => {
    await profile?.dispose();
  });

  const disk = () => storedOnDisk(profile);
  const globesOnDisk = async () => (JSON.parse((await disk())['lum-app-state'] ?? '{"globes":[]}') as StoredState).globes.length;

  const running = new Set<ReturnType<typeof spawn>>();
  // An instance left by a failed try would take the next launch's files over.
  afterEach(async () => {
    for (const child of running) {
      child.kill('SIGTERM');
      if (child.exitCode === null && child.signalCode === null) await new Promise((ok) => child.once('exit', ok));
    }
    running.clear();
  });

  /** Launches the host as a user does; answers a promise of its exit code. */
  async function launch(): Promise<{ input: RealInput; exited: Promise<number | null> }> {
    const child = spawn(HOST_BINARY, [], { env: profile.env, stdio: 'ignore' });
    running.add(child);
    const exited = new Promise<number | null>((ok) =>
      child.on('exit', (code) => {
        running.delete(child);
        ok(code);
      }),
    );
    return { input: await realInput(null), exited };
  }

  /** Presses `combo` until `done` holds: the window shows before the page listens. */
  const pressUntil = (what: string, input: RealInput, combo: string, done: () => Promise<boolean>) =>
    until(
      what,
      async () => {
        await input.key(combo);
        return until(what, async () => done(), 8_000).catch(() => false);
      },
      60_000,
    );

  it('shows the dark theme from the first frame to the booted universe, never a light window', async () => {
    const fresh = await makeProfile();
    const child = spawn(HOST_BINARY, [], { env: fresh.env, stdio: 'ignore' });
    try {
      const id = await windowId();
      const samples: number[][] = [];
      const booted = () => storedOnDisk(fresh).then((s) => s['lum-app-state'] !== undefined);
      do {
        const pixel = await windowPixel(id, { x: 700, y: 450 }).catch(() => null);
        // A window not yet drawn at all is transparent, not light.
        if (pixel && pixel[3] !== 0) samples.push(pixel);
      } while (!(await booted()));
      expect(samples.length).toBeGreaterThan(0);
      expect(Math.max(...samples.map(([r, g, b]) => Math.max(r, g, b)))).toBeLessThan(48);
    } finally {
      child.kill('SIGTERM');
      await new Promise((ok) => child.once('exit', ok));
      await fresh.dispose();
    }
  });

  it('keeps the accepted terms and a new globe after Quit, and builds on them after a relaunch', async () => {
    const first = await launch();
    await until('the starter universe on disk', async () => (await disk())['lum-app-state'], 60_000);
    const starter = await globesOnDisk();
    // The terms gate holds the focus on its button.
    await pressUntil('the acceptance on disk', first.input, 'Return', async () => (await disk())['lum-terms-acceptance'] !== undefined);
    await pressUntil('the new globe on disk', first.input, 'ctrl+g', async () => (await globesOnDisk()) >= starter + 1);
    expect(await globesOnDisk()).toBe(starter + 1);
    await first.input.key('ctrl+q');
    expect(await first.exited).toBe(0);

    const second = await launch();
    // No gate this time, and the keys reach the universe left at quit: a
    // relaunch that lost the first globe could still reach only starter + 1.
    await pressUntil('a second new globe on disk', second.input, 'ctrl+g', async () => (await globesOnDisk()) >= starter + 2);
    await second.input.key('ctrl+q');
    expect(await second.exited).toBe(0);
    expect(await globesOnDisk()).toBeGreaterThanOrEqual(starter + 2);
    expect((await disk())['lum-terms-acceptance']).toBeDefined();
  });
});

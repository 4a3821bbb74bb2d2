// The real host in WebKitGTK, driven over WebDriver: Debian's WebKitWebDriver
// launches our binary in its automation mode with a private data folder.
// Needs a display and a D-Bus session (scripts/test-session).
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { promisify } from 'node:util';
import { readFileSync, writeFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, beforeEach } from 'vitest';
import { PNG } from 'pngjs';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http';

export const REPO = resolve(import.meta.dirname, '../../..');
export const HOST_BINARY = process.env.LUMORA_HOST_BINARY ?? join(REPO, 'build/host/lumora');
const DRIVER = process.env.LUMORA_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
const APP_ID = (JSON.parse(readFileSync(join(REPO, 'product.json'), 'utf8')) as { identifier: string }).identifier;

/** Waits for a condition instead of a fixed time; the machine may be loaded. */
export async function until<T>(what: string, probe: () => Promise<T | null | undefined | false>, timeoutMs = 30_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let last: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value !== null && value !== undefined && value !== false) return value;
    } catch (e) {
      last = e;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}${last ? `: ${String(last)}` : ''}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function freePort(): Promise<number> {
  return new Promise((ok, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => ok(port));
    });
  });
}

/** Runs a script in the page and answers its result. */
export async function js<T>(driver: WebDriver, body: string): Promise<T> {
  return (await driver.executeScript(body)) as T;
}

/** Whether an instance of the application holds its bus name. */
export async function appRunning(): Promise<boolean> {
  const out = await new Promise<string>((ok, fail) => {
    const child = spawn(
      'dbus-send',
      ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', `string:${APP_ID}`],
      { stdio: ['ignore', 'pipe', 'inherit'] },
    );
    let text = '';
    child.stdout.on('data', (d: Buffer) => (text += d.toString()));
    child.on('error', fail);
    child.on('exit', () => ok(text));
  });
  return out.includes('boolean true');
}

const run = promisify(execFile);
const xdotool = async (...args: string[]): Promise<string> => (await run('xdotool', args)).stdout.trim();

export interface Point {
  x: number;
  y: number;
}

/**
 * Pointer and keys as the X server delivers them (XTEST), so they pass
 * through GTK and WebKitGTK exactly as a user's do. The GTK 4 WebKit build
 * simulates no input over WebDriver, and real events are the truer test.
 */
export interface RealInput {
  move(to: Point, steps?: number): Promise<void>;
  down(): Promise<void>;
  up(): Promise<void>;
  drag(from: Point, to: Point, steps?: number): Promise<void>;
  click(at: Point, count?: number): Promise<void>;
  /** xdotool key names: "ctrl+g", "Escape", "ctrl+semicolon". */
  key(combo: string): Promise<void>;
  /** Types text as key strokes into whatever has the keyboard. */
  type(text: string): Promise<void>;
  /** The X window, and where the page's (0, 0) lies in it. */
  window: { id: string; view: Point };
}

/**
 * Real input for the window showing `page` (or, without a page, the window
 * titled `title`); points are page (viewport) coordinates.
 */
export async function realInput(page: WebDriver | null, title = 'Lumora'): Promise<RealInput> {
  const inner = page ? await js<{ w: number; h: number }>(page, 'return { w: innerWidth, h: innerHeight }') : { w: 1, h: 1 };
  const window = await until(`the "${title}" window on screen`, async () => {
    const ids = (await xdotool('search', '--onlyvisible', '--name', `^${title}$`).catch(() => '')).split('\n').filter(Boolean);
    for (const id of ids) {
      const geometry = await xdotool('getwindowgeometry', '--shell', id);
      const field = (name: string) => Number(new RegExp(`^${name}=(-?\\d+)$`, 'm').exec(geometry)?.[1] ?? NaN);
      // The view sits at the bottom of the window, under any menu bar.
      if (field('WIDTH') >= inner.w && field('HEIGHT') >= inner.h && field('WIDTH') > 1)
        return {
          id,
          x: field('X') + field('WIDTH') - inner.w,
          y: field('Y') + field('HEIGHT') - inner.h,
          view: { x: field('WIDTH') - inner.w, y: field('HEIGHT') - inner.h },
        };
    }
    return null;
  });
  // Without a window manager windows stack where they opened: bring this one up.
  await xdotool('windowraise', window.id).catch(() => '');
  await xdotool('windowfocus', '--sync', window.id).catch(() => '');
  let at: Point = { x: 0, y: 0 };
  const place = async (p: Point) => {
    at = p;
    await xdotool('mousemove', '--sync', String(Math.round(window.x + p.x)), String(Math.round(window.y + p.y)));
  };
  const input: RealInput = {
    async move(to, steps = 1) {
      const from = at;
      for (let i = 1; i <= steps; i++) await place({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    },
    down: async () => void (await xdotool('mousedown', '1')),
    up: async () => void (await xdotool('mouseup', '1')),
    async drag(from, to, steps = 8) {
      await input.move(from);
      await input.down();
      await input.move(to, steps);
      await input.up();
    },
    async click(to, count = 1) {
      await input.move(to);
      await xdotool('click', '--repeat', String(count), '--delay', '60', '1');
    },
    key: async (combo) => void (await xdotool('key', '--clearmodifiers', combo)),
    type: async (text) => void (await xdotool('type', '--clearmodifiers', '--delay', '40', text)),
    window: { id: window.id, view: window.view },
  };
  // Without a window manager the keyboard follows the pointer.
  await place({ x: 1, y: 1 });
  return input;
}

/**
 * The main origin's key-value store as the host left it on disk (WebKit keeps
 * it in SQLite with UTF-16 values); empty before the first write.
 */
export async function storedOnDisk(profile: Profile): Promise<Record<string, string>> {
  const script = `
import json, glob, sqlite3, sys
out = {}
for path in glob.glob(sys.argv[1] + '/**/LocalStorage/localstorage.sqlite3', recursive=True):
    try:
        db = sqlite3.connect('file:' + path + '?mode=ro', uri=True)
        rows = db.execute('SELECT key, value FROM ItemTable').fetchall()
        db.close()
    except sqlite3.Error:
        continue  # still being created by the host
    for key, value in rows:
        out[key] = value.decode('utf-16-le') if isinstance(value, bytes) else value
print(json.dumps(out))
`;
  const { stdout } = await run('python3', ['-c', script, profile.dataHome]);
  return JSON.parse(stdout) as Record<string, string>;
}

/**
 * The colour (0–255 RGB, then alpha when the window has one) at a point of an
 * X window as the X server holds it.
 */
export async function windowPixel(id: string, at: Point): Promise<number[]> {
  const { stdout } = await promisify(execFile)('xwd', ['-silent', '-id', id], { encoding: 'buffer', maxBuffer: 1 << 26 });
  return xwdPixel(stdout, at);
}

/** One pixel of an XWD dump (true colour, 24 or 32 bits per pixel). */
export function xwdPixel(xwd: Buffer, at: Point): number[] {
  const field = (i: number) => xwd.readUInt32BE(i * 4);
  const [headerSize, byteOrder, bitsPerPixel, bytesPerLine] = [field(0), field(7), field(11), field(12)];
  const masks = [field(14), field(15), field(16)];
  const colours = field(19);
  const offset = headerSize + colours * 12 + at.y * bytesPerLine + at.x * (bitsPerPixel / 8);
  const bytes = bitsPerPixel / 8;
  let value = 0;
  for (let b = 0; b < bytes; b++) value += xwd[offset + (byteOrder === 0 ? b : bytes - 1 - b)] * 2 ** (8 * b);
  const channel = (mask: number) => {
    let shift = 0;
    while (mask && !((mask >>> shift) & 1)) shift++;
    return Math.round((((value & mask) >>> shift) * 255) / (mask >>> shift));
  };
  const rgb = [channel(masks[0]), channel(masks[1]), channel(masks[2])];
  const alphaMask = bitsPerPixel === 32 && field(3) === 32 ? ~(masks[0] | masks[1] | masks[2]) >>> 0 : 0;
  return alphaMask ? [...rgb, channel(alphaMask)] : rgb;
}

/** The colours (RGB) of every `step`-th pixel of `area` of an X window, as the X server holds them. */
export async function windowPixels(id: string, area: { x: number; y: number; width: number; height: number }, step = 2): Promise<number[][]> {
  const { stdout } = await promisify(execFile)('xwd', ['-silent', '-id', id], { encoding: 'buffer', maxBuffer: 1 << 26 });
  const out: number[][] = [];
  for (let y = Math.round(area.y); y < area.y + area.height; y += step)
    for (let x = Math.round(area.x); x < area.x + area.width; x += step) out.push(xwdPixel(stdout, { x, y }).slice(0, 3));
  return out;
}

/** The X window id of the visible window titled `title`, once there is one. */
export async function windowId(title = 'Lumora'): Promise<string> {
  return until(`the "${title}" window`, async () => {
    const ids = (await xdotool('search', '--onlyvisible', '--name', `^${title}$`).catch(() => '')).split('\n').filter(Boolean);
    for (const id of ids) {
      const g = await xdotool('getwindowgeometry', '--shell', id).catch(() => '');
      if (Number(/^WIDTH=(\d+)$/m.exec(g)?.[1] ?? 0) > 1) return id;
    }
    return null;
  }, 60_000);
}

/** The visible top-level X windows larger than a pixel (popovers count). */
export async function visibleWindows(): Promise<string[]> {
  const ids = (await xdotool('search', '--onlyvisible', '--name', '').catch(() => '')).split('\n').filter(Boolean);
  const out: string[] = [];
  for (const id of ids) {
    const g = await xdotool('getwindowgeometry', '--shell', id).catch(() => '');
    const w = Number(/^WIDTH=(\d+)$/m.exec(g)?.[1] ?? 0);
    const h = Number(/^HEIGHT=(\d+)$/m.exec(g)?.[1] ?? 0);
    if (w > 1 && h > 1) out.push(`${id} ${w}x${h}`);
  }
  return out.sort();
}

export interface Driver {
  url: string;
  /** The environment every launch gets (private data folders). */
  env: NodeJS.ProcessEnv;
  /** XDG_DATA_HOME of every host this driver launches. */
  dataHome: string;
  /** Starts the host with a fresh WebDriver session on its main window. */
  launch(extraArgs?: string[]): Promise<WebDriver>;
  stop(): Promise<void>;
}

export interface Profile {
  /** XDG_DATA_HOME of the host. */
  dataHome: string;
  env: NodeJS.ProcessEnv;
  dispose(): Promise<void>;
}

/** Private data, cache and config folders: a fresh installation. */
export async function makeProfile(): Promise<Profile> {
  const home = await mkdtemp(join(tmpdir(), 'lumora-webkit-'));
  const dataHome = join(home, 'data');
  return {
    dataHome,
    env: { ...process.env, XDG_DATA_HOME: dataHome, XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config') },
    // Caches may still be written by exiting helpers; retry the removal.
    dispose: () => rm(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }),
  };
}

/**
 * A WebKitWebDriver whose hosts all use one private data folder; `extraEnv`
 * reaches every host it launches.
 */
export async function startDriver(extraEnv: NodeJS.ProcessEnv = {}): Promise<Driver> {
  const profile = await makeProfile();
  const { dataHome } = profile;
  const env = { ...profile.env, ...extraEnv };
  const port = await freePort();
  const child: ChildProcess = spawn(DRIVER, [`--port=${port}`, '--host=local'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr?.on('data', (d: Buffer) => (stderr += d.toString()));
  const url = `http://127.0.0.1:${port}`;
  await until('WebKitWebDriver to listen', async () => {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited: ${stderr}`);
    const res = await fetch(`${url}/status`);
    return res.ok;
  });

  const sessions = new Set<WebDriver>();
  return {
    url,
    env,
    dataHome,
    async launch(extraArgs = []) {
      const caps = new Capabilities();
      caps.set('webkitgtk:browserOptions', { binary: HOST_BINARY, args: ['--automation', ...extraArgs] });
      caps.set('pageLoadStrategy', 'none');
      // A dialog stays open for the flow to read and answer; the default would
      // dismiss it, and with it the user's answer, on the next command.
      caps.set('unhandledPromptBehavior', 'ignore');
      const driver = await WebDriver.createSession(new Executor(new HttpClient(url)), caps);
      sessions.add(driver);
      const quit = driver.quit.bind(driver);
      driver.quit = async () => {
        sessions.delete(driver);
        await quit().catch(() => undefined);
      };
      return driver;
    },
    async stop() {
      for (const s of [...sessions]) await s.quit();
      child.kill('SIGTERM');
      await new Promise((ok) => (child.exitCode !== null ? ok(null) : child.once('exit', ok)));
      await profile.dispose();
    },
  };
}

/**
 * A fresh application for every test (and every retry, so a retry never
 * meets the first try's state); the getters answer the running one.
 */
export function freshAppEachTest(): { driver(): Driver; page(): WebDriver } {
  let driver: Driver | undefined;
  let page: WebDriver | undefined;
  beforeEach(async () => {
    driver = await startDriver();
    page = await driver.launch();
  });
  afterEach(async () => {
    await driver?.stop();
    driver = undefined;
    page = undefined;
  });
  const running = <T>(value: T | undefined): T => {
    if (value === undefined) throw new Error('no application is running');
    return value;
  };
  return { driver: () => running(driver), page: () => running(page) };
}

/** Waits for the shell of a fresh installation and accepts the terms. */
export async function bootPastTerms(w: WebDriver): Promise<void> {
  await until('the shell', () => js<string | null>(w, `return document.querySelector('.lum-pill-name')?.textContent ?? null`), 60_000);
  await until('the terms accepted', () =>
    js<boolean>(
      w,
      `const b = [...document.querySelectorAll('.lum-terms-gate button')].find((e) => e.textContent.trim() === 'I Accept');
       if (!b) return false; b.click(); return true;`,
    ),
  );
  await until('the gate to close', async () => !(await js<boolean>(w, `return !!document.querySelector('.lum-terms-gate')`)));
}

/** The whole screen as the X server shows it, written to `file` (a PNG) when one is named. */
export async function screenshot(file: string | undefined): Promise<void> {
  if (!file) return;
  const { stdout: xwd } = await run('xwd', ['-silent', '-root'], { encoding: 'buffer', maxBuffer: 1 << 27 });
  const width = xwd.readUInt32BE(4 * 4);
  const height = xwd.readUInt32BE(5 * 4);
  const png = new PNG({ width, height });
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const [r, g, b] = xwdPixel(xwd, { x, y });
      png.data.set([r, g, b, 255], (y * width + x) * 4);
    }
  writeFileSync(file, PNG.sync.write(png));
}

// The real host in WebKitGTK, driven over WebDriver: Debian's WebKitWebDriver
// launches our binary in its automation mode with a private data folder.
// Needs a display and a D-Bus session (scripts/test-session).
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';

export const REPO = resolve(import.meta.dirname, '../../..');
export const HOST_BINARY = process.env.LUMORA_HOST_BINARY ?? join(REPO, 'build/host/lumora');
const DRIVER = process.env.LUMORA_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';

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

export interface Driver {
  url: string;
  /** XDG_DATA_HOME of every host this driver launches. */
  dataHome: string;
  /** Starts the host with a fresh WebDriver session on its main window. */
  launch(extraArgs?: string[]): Promise<WebDriver>;
  stop(): Promise<void>;
}

/** A WebKitWebDriver whose hosts all use one private data folder. */
export async function startDriver(): Promise<Driver> {
  const home = await mkdtemp(join(tmpdir(), 'lumora-webkit-'));
  const dataHome = join(home, 'data');
  const port = await freePort();
  const env = {
    ...process.env,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
  };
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
    dataHome,
    async launch(extraArgs = []) {
      const caps = new Capabilities();
      caps.set('webkitgtk:browserOptions', { binary: HOST_BINARY, args: ['--automation', ...extraArgs] });
      caps.set('pageLoadStrategy', 'none');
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
      await rm(home, { recursive: true, force: true });
    },
  };
}

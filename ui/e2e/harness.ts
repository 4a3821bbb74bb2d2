// Shared helpers for browser tests: Debian's Chromium driven by playwright-core,
// against the built preview or a Vite dev server over the sources.
import { createServer as createHttpServer, type Server } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect } from 'vitest';
import { createServer as createViteServer, type ViteDevServer } from 'vite';

export const UI_ROOT = resolve(import.meta.dirname, '..');
export const DIST = join(UI_ROOT, 'dist');

const CHROMIUM = process.env.LUMORA_CHROMIUM ?? '/usr/bin/chromium';

// A page served by the dev server is transformed on its first load, which on
// a busy two-core machine has taken longer than the default 30 s.
const NAVIGATION_TIMEOUT = 120_000;

export async function launchBrowser(): Promise<Browser> {
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (...args) => {
    const context = await newContext(...args);
    context.setDefaultNavigationTimeout(NAVIGATION_TIMEOUT);
    return context;
  };
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async (...args) => {
    const page = await newPage(...args);
    page.setDefaultNavigationTimeout(NAVIGATION_TIMEOUT);
    return page;
  };
  return browser;
}

export interface RunningServer {
  url: string;
  close(): Promise<void>;
}

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/markdown; charset=utf-8',
};

async function isFile(path: string): Promise<boolean> {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

/** The content-security policy the host sends with every document, read from its source. */
export async function hostContentSecurityPolicy(): Promise<string> {
  const header = await readFile(join(UI_ROOT, '../host/src/assets/scheme_handler.h'), 'utf8');
  const start = header.indexOf('kContentSecurityPolicy');
  const end = header.indexOf(';\n', start);
  const parts = [...header.slice(start, end).matchAll(/"([^"]*)"/g)].map((m) => m[1]);
  if (parts.length === 0) throw new Error('no content-security policy found in the host source');
  return parts.join('');
}

/** Serves a built folder with the host's lookup order: key, key.html, key/index.html, index.html. */
export async function startStaticServer(root: string = DIST, headers: Record<string, string> = {}): Promise<RunningServer> {
  const base = resolve(root);
  const server: Server = createHttpServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname).replace(/^\/+/, '');
    const candidates = [path, `${path}.html`, `${path}/index.html`, 'index.html'];
    for (const key of candidates) {
      const full = normalize(join(base, key));
      if (full !== base && !full.startsWith(base + sep)) continue;
      if (await isFile(full)) {
        res.writeHead(200, {
          'content-type': TYPES[extname(full)] ?? 'application/octet-stream',
          'cache-control': 'no-store',
          ...headers,
        });
        res.end(await readFile(full));
        return;
      }
    }
    res.writeHead(404).end('not found');
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise<void>((ok) => server.close(() => ok())),
  };
}

/**
 * A Vite dev server over ui/, so test pages under e2e/pages/ can import sources
 * directly. `prebundle` names further packages a page imports.
 */
export async function startDevServer(prebundle: readonly string[] = []): Promise<RunningServer> {
  const vite: ViteDevServer = await createViteServer({
    root: UI_ROOT,
    configFile: join(UI_ROOT, 'vite.config.ts'),
    logLevel: 'error',
    server: { host: '127.0.0.1', port: 0, strictPort: false, hmr: false, watch: null },
    // React is pre-bundled up front so pages that mount components load without a re-optimise reload.
    optimizeDeps: {
      noDiscovery: true,
      include: ['react', 'react/jsx-runtime', 'react/jsx-dev-runtime', 'react-dom', 'react-dom/client', ...prebundle],
    },
  });
  await vite.listen();
  const address = vite.httpServer?.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  return { url: `http://127.0.0.1:${port}`, close: () => vite.close() };
}

// Uncaught errors of watched pages, checked after every test so each one fails
// the test that caused it rather than the run as a whole.
const pageErrors: string[] = [];

function watchPage(page: Page): void {
  page.on('pageerror', (e) => pageErrors.push(`${page.url()}: ${e.stack ?? e.message}`));
}

/** Records uncaught errors of the page, or of every page the context has or opens. */
export function watchPageErrors<T extends BrowserContext | Page>(target: T): T {
  if ('newPage' in target) {
    for (const page of target.pages()) watchPage(page);
    target.on('page', watchPage);
  } else {
    watchPage(target as Page);
  }
  return target;
}

/** The errors recorded since the last check (a test that expects an error takes it here). */
export function takePageErrors(): string[] {
  return pageErrors.splice(0);
}

/** Call once per file: each test fails when a watched page threw during it. */
export function checkPageErrorsPerTest(): void {
  afterEach(() => {
    expect(takePageErrors(), 'uncaught errors in the page during this test').toEqual([]);
  });
}

/** Terms already accepted, so a fresh installation boots straight into the shell. */
export async function acceptTermsBeforeBoot(context: BrowserContext): Promise<void> {
  await context.addInitScript(() => {
    // Also runs in the blank page a new tab starts with, which has no storage.
    if (location.protocol !== 'http:') return;
    if (localStorage.getItem('lum-terms-acceptance') === null) {
      localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
    }
  });
}

export interface BrowserSuite {
  readonly url: string;
  /** A new context (closed after the file), its pages watched for uncaught errors. */
  context(options?: BrowserContextOptions): Promise<BrowserContext>;
}

/**
 * Starts the dev server and the browser for the file's tests and closes them,
 * with every context made through it, after the last test.
 */
export function browserSuite(options: { server?: 'dev' | 'static' } = {}): BrowserSuite {
  let browser: Browser | undefined;
  let dev: RunningServer | undefined;
  const contexts: BrowserContext[] = [];
  beforeAll(async () => {
    // The built documents, or the sources through Vite (test pages live there).
    dev = options.server === 'static' ? await startStaticServer() : await startDevServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    // Closing a context can wait for ever on a download's file; closing the
    // browser ends every context anyway, so each gets a bounded try first.
    const bounded = (p: Promise<void>) => Promise.race([p, new Promise<void>((ok) => setTimeout(ok, 10_000))]);
    for (const c of contexts) await bounded(c.close().catch(() => {}));
    await browser?.close();
    await dev?.close();
  });
  return {
    get url() {
      if (!dev) throw new Error('the server is not running yet');
      return dev.url;
    },
    async context(options = { viewport: { width: 1280, height: 820 } }) {
      if (!browser) throw new Error('the browser is not running yet');
      const context = watchPageErrors(await browser.newContext(options));
      contexts.push(context);
      return context;
    },
  };
}

// Regenerates data/seeds/first-contact.json: builds the generator page with
// Vite, runs it in Chromium with every outside request refused, and writes
// the seed it produces. Run from ui/:
//   npx vitest run --config data/tools/vitest.tools.config.ts

import { cp, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { it } from 'vitest';
import { build } from 'vite';
import { launchBrowser, startStaticServer, UI_ROOT } from '../../e2e/harness';

async function main(): Promise<void> {
  const out = await mkdtemp(join(tmpdir(), 'lum-seed-'));
  try {
    await build({
      root: UI_ROOT,
      configFile: false,
      logLevel: 'warn',
      build: {
        outDir: out,
        emptyOutDir: true,
        rollupOptions: { input: resolve(UI_ROOT, 'data/tools/first-contact.html') },
      },
    });
    await cp(
      resolve(UI_ROOT, 'node_modules/@excalidraw/excalidraw/dist/prod/fonts'),
      join(out, 'excalidraw-assets/fonts'),
      { recursive: true },
    );
    const server = await startStaticServer(out);
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage();
      const outside: string[] = [];
      await page.route('**/*', (route) => {
        const url = new URL(route.request().url());
        if (url.hostname === '127.0.0.1' || url.protocol === 'data:' || url.protocol === 'blob:') return route.continue();
        outside.push(url.href);
        return route.abort();
      });
      await page.goto(`${server.url}/data/tools/first-contact.html`);
      await page.waitForFunction(() => window.__seed !== undefined || window.__seedError !== undefined, null, {
        timeout: 120_000,
      });
      const error = await page.evaluate(() => window.__seedError);
      if (error) throw new Error(error);
      const seed = await page.evaluate(() => window.__seed);
      if (outside.length > 0) throw new Error(`the generator reached outside: ${outside.join(', ')}`);
      const target = resolve(UI_ROOT, 'data/seeds/first-contact.json');
      await writeFile(target, JSON.stringify(seed, null, 2) + '\n');
      console.log(`wrote ${target}`);
    } finally {
      await browser.close();
      await server.close();
    }
  } finally {
    await rm(out, { recursive: true, force: true });
  }
}

it('generates the First Contact seed', main);

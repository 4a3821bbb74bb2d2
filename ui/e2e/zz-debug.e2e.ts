import { it } from 'vitest';
import { launchBrowser, startDevServer } from './harness';
it('debug', async () => {
  const { createServer } = await import('vite'); const { join } = await import('node:path'); const { UI_ROOT } = await import('./harness');
  const vite = await createServer({ root: UI_ROOT, configFile: join(UI_ROOT, 'vite.config.ts'), logLevel: 'error', server: { host: '127.0.0.1', port: 0, hmr: false, watch: null }, optimizeDeps: { noDiscovery: true, include: ['react', 'react/jsx-runtime', 'react/jsx-dev-runtime', 'react-dom', 'react-dom/client'] } });
  await vite.listen(); const a = vite.httpServer?.address() as any; const server = { url: `http://127.0.0.1:${a.port}`, close: () => vite.close() };
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1200, height: 856 } });
  await context.addInitScript(() => { (window as any).__canvasFixture = { state: { globes: [], icons: [], signs: [], spacePorts: [], templates: [], cubes: [], orphanCardIds: ['t1'], focusedGlobeId: null, focusedCubeId: null, openedCardId: null } }; });
  const page = await context.newPage();
  page.on('console', (m) => console.log('console', m.type(), m.text()));
  page.on('pageerror', (e) => console.log('pageerror', String(e)));
  page.on('requestfailed', (r) => console.log('reqfail', r.url()));
  page.on('response', (r) => { if (r.status() >= 400) console.log('resp', r.status(), r.url()); });
  await page.goto(`${server.url}/e2e/pages/canvas.html`);
  await page.waitForTimeout(8000);
  console.log(await page.evaluate(() => document.body.innerHTML.slice(0, 500)));
  await browser.close(); await server.close();
});

// PDF exports checked with poppler's tools: the single-card export in the
// built app under the host's content-security policy, and globe layouts over
// fixture cards with the real builder.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import {
  checkPageErrorsPerTest,
  hostContentSecurityPolicy,
  launchBrowser,
  startDevServer,
  startStaticServer,
  watchPageErrors,
  type RunningServer,
} from './harness';
import type { PdfFixture } from './pages/pdf';

const DEADLINE = { timeout: 60_000 };
const dir = mkdtempSync(join(tmpdir(), 'lum-pdf-'));

function text(file: string, page?: number): string {
  const range = page ? ['-f', String(page), '-l', String(page)] : [];
  return execFileSync('pdftotext', ['-layout', ...range, file, '-'], { encoding: 'utf8' });
}

function info(file: string): Record<string, string> {
  const out = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  return Object.fromEntries(out.split('\n').filter((l) => l.includes(':')).map((l) => [l.slice(0, l.indexOf(':')).trim(), l.slice(l.indexOf(':') + 1).trim()]));
}

/** Page and height in points of every picture. */
function pictures(file: string): { page: number; heightPt: number }[] {
  const rows = execFileSync('pdfimages', ['-list', file], { encoding: 'utf8' }).split('\n').slice(2).filter((l) => l.trim() !== '');
  return rows
    .map((r) => r.trim().split(/\s+/))
    .filter((c) => c[2] === 'image')
    .map((c) => ({ page: Number(c[0]), heightPt: (Number(c[4]) * 72) / Number(c[13]) }));
}

checkPageErrorsPerTest();

const drawingSvg = (label: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300"><rect x="10" y="10" width="380" height="280" fill="#dfe" stroke="#234"/><text x="40" y="150" font-size="30">${label}</text></svg>`;

const para = (n: number) =>
  Array.from({ length: n }, (_, i) => `<p>Paragraph ${i + 1}: the quick brown fox jumps over the lazy dog while the space canvas keeps turning slowly.</p>`).join('');

describe('globe PDF layout', () => {
  let browser: Browser;
  let dev: RunningServer;
  beforeAll(async () => {
    dev = await startDevServer(['pdfmake/build/pdfmake', 'pdfmake/build/vfs_fonts', 'html-to-pdfmake', '@excalidraw/excalidraw', 'dompurify']);
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
    await dev?.close();
  });

  async function exportFixture(kind: 'globe' | 'cube', id: string, fixture: PdfFixture) {
    const context = await browser.newContext();
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
    const page: Page = await watchPageErrors(context).newPage();
    await page.goto(`${dev.url}/e2e/pages/pdf.html`);
    await page.waitForFunction(() => !!(window as unknown as { pdfPage?: unknown }).pdfPage, undefined, DEADLINE);
    const out = await page.evaluate(
      ([k, i, f]) => (window as unknown as { pdfPage: { run(k: string, i: string, f: unknown): Promise<unknown> } }).pdfPage.run(k, i, f),
      [kind, id, fixture] as const,
    );
    await context.close();
    return out as { result: { ok: boolean; filenameStem?: string; error?: string }; dialog: unknown; pdf: string | null };
  }

  it('short text keeps its drawing on its page, long text pushes it on; hostile card text still exports', async () => {
    const fixture: PdfFixture = {
      appState: { globes: [{ id: 'g', title: ' Ideas: 2026! ', cardIds: ['short', 'long', 'hostile', 'alert'] }], cubes: [] },
      cards: {
        short: { headline: 'Short card', textHtml: '<p>One</p><p>Two</p><p>Three</p>' },
        long: { headline: 'Long card', textHtml: para(60) },
        hostile: {
          headline: 'Hostile card',
          textHtml: '<p>Before <img src="x" onerror="alert(1)"> middle <img src="https://example.invalid/p.png"> after <a href="javascript:alert(2)">link</a></p>',
        },
        alert: { headline: '', textHtml: '', alertAt: new Date(2030, 0, 2).toISOString(), alertKind: 'highlight' },
      },
      svgs: { short: drawingSvg('SHORT-PIC'), long: drawingSvg('LONG-PIC') },
    };
    const out = await exportFixture('globe', 'g', fixture);
    expect(out.result).toEqual({ ok: true, filenameStem: 'ideas-2026-globe-2026-09-16' });
    expect(out.dialog).toEqual({ title: 'Save PDF', defaultPath: 'ideas-2026-globe-2026-09-16.pdf', filters: [{ name: 'PDF', extensions: ['pdf'] }] });
    const file = join(dir, 'globe.pdf');
    writeFileSync(file, Buffer.from(out.pdf ?? '', 'base64'));

    const meta = info(file);
    expect(meta.Title).toBe('Ideas: 2026! — Globe Export');
    expect(meta.Subject).toBe('Globe export: 4 cards from Test Universe');
    const pages = Number(meta.Pages);
    const byPage = Array.from({ length: pages }, (_, i) => text(file, i + 1));
    expect(byPage[0]).toContain('Ideas: 2026!');
    expect(byPage[0]).toContain('4 cards');
    const pageOf = (needle: string) => byPage.findIndex((t) => t.includes(needle)) + 1;
    const imgs = pictures(file);

    // Short: headline, text and drawing on one page, the drawing at most 460 pt high.
    const short = pageOf('Short card');
    expect(byPage[short - 1]).toContain('DRAWING');
    expect(imgs.filter((p) => p.page === short)).toHaveLength(1);
    expect(imgs.find((p) => p.page === short)!.heightPt).toBeLessThanOrEqual(460.5);

    // Long: the drawing goes to the page after the text.
    const long = pageOf('Long card');
    expect(imgs.some((p) => p.page === long)).toBe(false);
    const longPic = imgs.find((p) => p.page > long && p.page < pageOf('Hostile card'));
    expect(longPic).toBeDefined();

    // Hostile markup is dropped, its words kept.
    const hostile = byPage[pageOf('Hostile card') - 1];
    expect(hostile).toMatch(/Before\s+middle\s+after\s+link/);
    expect(imgs.some((p) => p.page === pageOf('Hostile card'))).toBe(false);

    // An untitled highlight card: the badge with its symbol and date, and the empty-text line.
    const last = byPage[pageOf('Untitled card') - 1];
    expect(last).toContain('★ HIGHLIGHT');
    expect(last).toContain('2030');
    expect(last).toContain('(No text on this card)');
    expect(text(file)).toContain('Page 1 of');
  });

  it.each([
    { kind: 'globe' as const, id: 'g', empty: 'No cards on this globe yet.', title: 'Untitled globe' },
    { kind: 'cube' as const, id: 'k', empty: 'No cards on this cube yet.', title: 'Untitled cube' },
  ])('an empty $kind gives a cover and its empty page', async ({ kind, id, empty, title }) => {
    const fixture: PdfFixture = { appState: { globes: [{ id: 'g', title: '', cardIds: [] }], cubes: [{ id: 'k', title: ' ', cardIds: [] }] }, cards: {}, svgs: {} };
    const out = await exportFixture(kind, id, fixture);
    const file = join(dir, `${kind}-empty.pdf`);
    writeFileSync(file, Buffer.from(out.pdf ?? '', 'base64'));
    expect(info(file).Pages).toBe('2');
    expect(text(file, 1)).toContain(title);
    expect(text(file, 1)).toContain('0 cards');
    expect(text(file, 2)).toContain(empty);
  });

  it('a missing globe is an error and nothing is written', async () => {
    const out = await exportFixture('globe', 'nope', { appState: { globes: [] }, cards: {}, svgs: {} });
    expect(out).toMatchObject({ result: { ok: false, error: 'Globe not found.' }, pdf: null });
  });
});

describe('card PDF in the built app under the host policy', () => {
  let browser: Browser;
  let server: RunningServer;
  beforeAll(async () => {
    server = await startStaticServer(undefined, { 'content-security-policy': await hostContentSecurityPolicy() });
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  it('"Save as PDF" on the back downloads the card with its text and drawing', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 820 }, acceptDownloads: true });
    await context.addInitScript(() => {
      if (location.protocol !== 'http:') return;
      if (localStorage.getItem('lum-terms-acceptance') === null) {
        localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
      }
    });
    const outside: string[] = [];
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => {
      outside.push(route.request().url());
      return route.abort();
    });
    const page = await watchPageErrors(context).newPage();
    const refused: string[] = [];
    page.on('console', (m) => {
      if (/Content Security Policy/i.test(m.text()) && !/^Loading the font 'https:\/\/esm\.sh\//.test(m.text())) refused.push(m.text());
    });
    await page.goto(server.url + '/');
    await page.locator('.lum-header').waitFor(DEADLINE);
    await page.keyboard.press('Control+k');
    const overlay = page.getByRole('dialog', { name: 'Card' });
    await overlay.waitFor(DEADLINE);
    await page.keyboard.type('Printed card');
    await page.getByRole('textbox', { name: 'Card text' }).click();
    await page.keyboard.type('Words for the printer');

    await overlay.getByRole('button', { name: 'Draw' }).click();
    const canvas = page.locator('.lum-draw canvas.interactive');
    await canvas.waitFor(DEADLINE);
    await page.locator('.lum-draw label', { has: page.locator('[data-testid="toolbar-rectangle"]') }).click();
    const box = (await canvas.boundingBox())!;
    await page.mouse.move(box.x + 350, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(box.x + 500, box.y + 320, { steps: 8 });
    await page.mouse.up();
    await page.getByRole('button', { name: 'DONE' }).click();
    await page.locator('.lum-draw').waitFor({ state: 'detached', ...DEADLINE });

    await overlay.getByRole('button', { name: 'Flip to back' }).click();
    const button = overlay.getByRole('button', { name: 'Save as PDF' });
    const [download] = await Promise.all([page.waitForEvent('download', DEADLINE), button.click()]);
    const day = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    expect(download.suggestedFilename()).toBe(`printed-card-${day}.pdf`);
    const file = join(dir, 'card.pdf');
    await download.saveAs(file);
    expect(readFileSync(file).subarray(0, 5).toString()).toBe('%PDF-');
    const meta = info(file);
    expect(meta.Pages).toBe('1');
    expect(meta.Title).toBe('Printed card');
    expect(meta.Subject).toBe('Card export from First Contact / Orphan');
    const words = text(file);
    expect(words).toContain('Words for the printer');
    expect(words).toContain('DRAWING');
    expect(words).toMatch(/From: First Contact \/ Orphan · Exported/);
    expect(pictures(file)).toHaveLength(1);
    await expect.poll(() => button.textContent(), DEADLINE).toBe('Save as PDF');
    expect(outside).toEqual([]);
    expect(refused).toEqual([]);
    await context.close();
  });
});

// A card drawn on and saved as PDF in the real host: the drawing editor with
// pointer input through the X server, then the host's own save dialog,
// answered with keys, and the file read back from disk with poppler's tools.
import { execFile, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { describe, expect, it } from 'vitest';
import type { WebDriver } from 'selenium-webdriver';
import { bootPastTerms, freshAppEachTest, js, realInput, until } from './host';

const run = promisify(execFile);
const SHOTS = process.env.LUMORA_SHOTS_DIR;

/** The whole screen as a PNG, for a person to look at (only when asked for). */
async function screenshot(name: string, settleMs = 2000): Promise<void> {
  if (!SHOTS) return;
  // The X server shows WebKit's frames a little late under load.
  await new Promise((r) => setTimeout(r, settleMs));
  await run('bash', ['-c', `xwd -root -silent | convert xwd:- ${JSON.stringify(join(SHOTS, `${name}.png`))}`]);
}

const click = (w: WebDriver, selector: string, text?: string) =>
  js<boolean>(
    w,
    `const all = [...document.querySelectorAll(${JSON.stringify(selector)})];
     const b = ${text === undefined ? 'all[0]' : `all.find((e) => e.textContent.trim() === ${JSON.stringify(text)})`};
     if (!b) return false; b.click(); return true;`,
  );

const rect = (w: WebDriver, selector: string) =>
  js<{ x: number; y: number; width: number; height: number } | null>(
    w,
    `const e = document.querySelector(${JSON.stringify(selector)}); if (!e) return null; const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height };`,
  );

describe('card PDF through the host save dialog', () => {
  const app = freshAppEachTest();

  it('draws, closes the drawing, and writes the PDF where the dialog was pointed', async () => {
    const w = app.page();
    await bootPastTerms(w);

    const input = await realInput(w);
    await input.key('ctrl+k');
    await until('the card', () => rect(w, '.lum-card-overlay'));
    await until('the headline focused', () => js<boolean>(w, `return document.activeElement?.getAttribute('aria-label') === 'Headline'`));
    await input.type('Host printed');

    await until('Draw', () => click(w, '.lum-card-draw'));
    const board = await until('the whiteboard', () => rect(w, '.lum-draw canvas.interactive'), 60_000);
    const tool = await until('the rectangle tool', () => rect(w, '.lum-draw label:has([data-testid="toolbar-rectangle"])'));
    await input.click({ x: tool.x + tool.width / 2, y: tool.y + tool.height / 2 });
    await input.drag({ x: board.x + 360, y: board.y + 180 }, { x: board.x + 560, y: board.y + 330 }, 10);
    // A new shape is selected: its actions (delete among them) show beside the board.
    const selected = () => js<boolean>(w, `return !!document.querySelector('.lum-draw [aria-label="Delete"]')`);
    await until('the rectangle drawn and selected', selected);
    await screenshot('pdf-host-drawing', 8000);
    await input.click({ x: board.x + board.width - 40, y: board.y + board.height - 200 });
    await until('the selection cleared', async () => !(await selected()));
    await input.key('Escape');
    await until('the drawing editor to close', async () => (await rect(w, '.lum-draw')) === null);
    await until('the snapshot on the card', () => rect(w, 'img.lum-card-snapshot'));
    await screenshot('pdf-host-card');

    await until('the back', () => click(w, 'button[aria-label="Flip to back"]'));
    const folder = await mkdtemp(join(tmpdir(), 'lum-host-pdf-'));
    const target = join(folder, 'from-dialog.pdf');
    await until('Save as PDF', () => click(w, '.lum-card-back button', 'Save as PDF'));

    // The host's own file chooser: its name field takes a whole path.
    const dialog = await realInput(null, 'Save PDF');
    await screenshot('pdf-host-dialog');
    await dialog.key('ctrl+a');
    await dialog.type(target);
    await dialog.key('Return');
    await until('the PDF on disk', async () => existsSync(target), 60_000);
    await until('the button back', () => js<boolean>(w, `return [...document.querySelectorAll('.lum-card-back button')].some((b) => b.textContent.trim() === 'Save as PDF')`));

    const info = execFileSync('pdfinfo', [target], { encoding: 'utf8' });
    expect(info).toMatch(/Title:\s+Host printed/);
    expect(info).toMatch(/Pages:\s+1/);
    const text = execFileSync('pdftotext', [target, '-'], { encoding: 'utf8' });
    expect(text).toContain('Host printed');
    expect(text).toContain('DRAWING');
    // One picture (a mask of its alpha, if any, is listed apart as "smask").
    const rows = execFileSync('pdfimages', ['-list', target], { encoding: 'utf8' }).split('\n').slice(2);
    expect(rows.map((r) => r.trim().split(/\s+/)[2]).filter((t) => t === 'image')).toHaveLength(1);
  });

  it('saves a globe’s cards as one PDF from its card index row, through the same dialog', async () => {
    const w = app.page();
    await bootPastTerms(w);
    const globe = await js<{ id: string; title: string; cards: number }>(
      w,
      `const g = JSON.parse(localStorage.getItem('lum-app-state')).globes.find((x) => x.cardIds.length > 0);
       return { id: g.id, title: g.title, cards: g.cardIds.length };`,
    );
    await until('the View menu', () => click(w, 'button', 'View'));
    await until('Globe Grid', () => click(w, '[role="menuitem"]', 'Globe Grid'));
    const pill = `[data-index-row="${globe.id}"] .lum-cindex__pdf`;
    await until('the row’s Save as PDF', () => click(w, pill));

    const folder = await mkdtemp(join(tmpdir(), 'lumora-globe-pdf-'));
    const target = join(folder, 'globe.pdf');
    const dialog = await realInput(null, 'Save PDF');
    await dialog.key('ctrl+a');
    await dialog.type(target);
    await dialog.key('Return');
    await until('the PDF on disk', async () => existsSync(target), 90_000);
    await until('the pill back', () => js<boolean>(w, `return document.querySelector(${JSON.stringify(pill)})?.textContent === 'Save as PDF'`), 60_000);

    expect(execFileSync('pdfinfo', [target], { encoding: 'utf8' })).toMatch(/^Pages:\s+[1-9]/m);
    expect(execFileSync('pdftotext', [target, '-'], { encoding: 'utf8' })).toContain(globe.title);
  });
});

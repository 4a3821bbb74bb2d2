import { readFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { jsonCanvasProblems } from '../src/storage/export/testing';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';

// The main document's real start-up (First Contact on a fresh profile) with the Index.
const SHELL_PAGE = '/e2e/pages/shell.html';
const DEADLINE = { timeout: 20_000 };

checkPageErrorsPerTest();

describe('.verse and JSON Canvas files in the browser', () => {
  const suite = browserSuite();

  async function openShell(dialogs: string[]): Promise<Page> {
    const context = await suite.context();
    await acceptTermsBeforeBoot(context);
    const page = await context.newPage();
    // Questions are answered "Cancel", alerts acknowledged; every text is kept.
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void (d.type() === 'confirm' ? d.dismiss() : d.accept());
    });
    await page.goto(suite.url + SHELL_PAGE);
    await page.locator('.lum-header').waitFor(DEADLINE);
    await page.getByRole('button', { name: 'Index', exact: true }).click();
    return page;
  }

  async function fromCurrentRowMenu(page: Page, item: string): Promise<string> {
    await page.locator('.lum-index-more').first().click();
    const download = page.waitForEvent('download', DEADLINE);
    await page.getByRole('menuitem', { name: item }).click();
    const file = await download;
    expect(file.suggestedFilename()).toMatch(/^First Contact\.(verse|canvas)$/);
    return readFile((await file.path()) as string, 'utf8');
  }

  it('exports First Contact as a valid JSON Canvas document with its cards as Markdown', async () => {
    const dialogs: string[] = [];
    const page = await openShell(dialogs);
    const doc = JSON.parse(await fromCurrentRowMenu(page, 'Export as JSON Canvas…')) as {
      nodes: { type: string; id: string; text?: string }[];
    };
    expect(jsonCanvasProblems(doc)).toEqual([]);
    const cards = doc.nodes.filter((n) => n.type === 'text' && n.id.includes('/card:'));
    expect(cards).toHaveLength(9);
    expect(cards.every((c) => (c.text ?? '').startsWith('# '))).toBe(true);
    expect(doc.nodes.some((n) => n.type === 'group')).toBe(true);
    expect(dialogs).toEqual([]);
  });

  it('a saved file with one byte changed in a card says so; Cancel leaves everything as it was', async () => {
    const dialogs: string[] = [];
    const page = await openShell(dialogs);
    const text = await fromCurrentRowMenu(page, 'Save as .verse…');
    expect(JSON.parse(text).universe.integrity).toMatchObject({ alg: 'sha256' });
    const marker = '\\"headline\\":\\"';
    const at = text.indexOf(marker) + marker.length;
    expect(at).toBeGreaterThan(marker.length);
    const damaged = `${text.slice(0, at)}${text[at] === 'X' ? 'Y' : 'X'}${text.slice(at + 1)}`;
    const rowsBefore = await page.locator('.lum-index-row--universe').count();
    await page.locator('input[type="file"]').setInputFiles({ name: 'First Contact.verse', mimeType: 'application/json', buffer: Buffer.from(damaged) });
    await expect.poll(() => dialogs.length, DEADLINE).toBe(1);
    expect(dialogs[0]).toBe('This file was changed or damaged after it was saved.\n\nOK  →  open it anyway\nCancel  →  leave it closed');
    expect(await page.locator('.lum-index-row--universe').count()).toBe(rowsBefore);
    // The intact file opens without the question (it is the open universe: nothing to switch to).
    await page.locator('input[type="file"]').setInputFiles({ name: 'First Contact 2.verse', mimeType: 'application/json', buffer: Buffer.from(text) });
    await expect.poll(() => dialogs.length, DEADLINE).toBe(2);
    expect(dialogs[1]).not.toContain('changed or damaged');
  });
});

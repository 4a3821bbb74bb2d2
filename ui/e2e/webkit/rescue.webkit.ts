// Deleting a universe from the Index in the real host leaves a rescue copy in
// the Safety Copies folder, written through the bridge. WebDriver keeps web
// storage in memory, but the folder is real and read here from disk.
import { describe, expect, it } from 'vitest';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { WebDriver } from 'selenium-webdriver';
import { bootPastTerms, freshAppEachTest, js, until } from './host';

const APP_FOLDER = 'com.quillfern.lumora';

interface Envelope {
  schemaVersion: number;
  universe: { type: string; id: string; name: string; exportName: string; bundle: unknown };
}

/**
 * Clicks the first button whose text (trimmed) is `text`, inside `scope`. A
 * click that opens a modal confirmation holds the script's own answer behind
 * the dialog, and WebDriver then reports the open dialog instead: that too
 * means the click happened.
 */
const clickButton = async (w: WebDriver, scope: string, text: string): Promise<boolean> => {
  try {
    return await js<boolean>(
      w,
      `const b = [...document.querySelectorAll(${JSON.stringify(scope)} + ' button')].find((e) => e.textContent.trim() === ${JSON.stringify(text)});
       if (!b) return false; b.click(); return true;`,
    );
  } catch (e) {
    if (e instanceof Error && e.name === 'UnexpectedAlertOpenError') return true;
    throw e;
  }
};

const universeRows = (w: WebDriver) =>
  js<{ name: string; current: boolean }[]>(
    w,
    `return [...document.querySelectorAll('.lum-index-universe')].map((li) => ({
       name: li.querySelector('.lum-index-row--universe')?.firstChild?.textContent ?? '',
       current: li.hasAttribute('data-current'),
     }))`,
  );

describe('rescue copies in the real host', () => {
  const app = freshAppEachTest();

  it('writes a .verse copy of a universe deleted from the Index into the Safety Copies folder', async () => {
    const w = app.page();
    await bootPastTerms(w);

    // A second universe to delete: the current one's duplicate.
    await js(w, `document.querySelector('button.lum-pill').click()`);
    const [first] = await until('the Index listing the current universe', async () => {
      const rows = await universeRows(w);
      return rows.length === 1 && rows[0].current ? rows : null;
    });
    await js(w, `document.querySelector('.lum-index-universe[data-current] .lum-index-more').click()`);
    expect(await until('the Duplicate action', () => clickButton(w, '.lum-index-menu', 'Duplicate'))).toBe(true);
    const copy = await until('the duplicate in the Index', async () => (await universeRows(w)).find((r) => !r.current));
    expect(copy.name).not.toBe('');

    const folder = join(app.driver().dataHome, APP_FOLDER, 'Safety Copies');
    const before = new Set(await readdir(folder).catch(() => [] as string[]));
    await js(
      w,
      `const li = [...document.querySelectorAll('.lum-index-universe')].find((e) => !e.hasAttribute('data-current'));
       li.querySelector('.lum-index-more').click();`,
    );
    expect(await until('the Delete action', () => clickButton(w, '.lum-index-menu', 'Delete…'))).toBe(true);
    const question = await until('the confirmation', async () => {
      const alert = await w.switchTo().alert();
      return { alert, text: await alert.getText() };
    });
    expect(question.text).toContain(`Delete "${copy.name}"?`);
    await question.alert.accept();
    await until('the universe to leave the Index', async () => (await universeRows(w)).every((r) => r.name !== copy.name));

    // The copy is in place before the delete goes ahead: no waiting for it here.
    const written = (await readdir(folder)).filter((n) => !before.has(n) && n.endsWith('.verse'));
    const safe = copy.name.replace(/[^A-Za-z0-9_ -]/g, '').trim().replace(/\s+/g, '-');
    expect(written).toHaveLength(1);
    expect(written[0]).toMatch(new RegExp(`^lum-safety-${safe}-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d\\.verse$`));
    // No temporary file is left beside it.
    expect((await readdir(folder)).filter((n) => !before.has(n))).toEqual(written);

    const envelope = JSON.parse(await readFile(join(folder, written[0]), 'utf8')) as Envelope;
    expect(envelope.universe).toMatchObject({ type: 'universe', name: copy.name, exportName: copy.name });
    expect(envelope.universe.bundle).toBeTypeOf('object');
    // The copy holds the universe's content, the same globes the original has.
    const bundleText = JSON.stringify(envelope.universe.bundle);
    const originalGlobes = await js<string[]>(
      w,
      `return (JSON.parse(localStorage.getItem('lum-app-state') ?? '{"globes":[]}').globes ?? []).map((g) => g.title)`,
    );
    expect(originalGlobes.length).toBeGreaterThan(0);
    for (const title of originalGlobes) expect(bundleText).toContain(JSON.stringify(title).slice(1, -1));
    expect(first.name).not.toBe(copy.name);
  });

  it('takes a large text posted through the bridge, and refuses a post without the window’s token', async () => {
    const w = app.page();
    await until('the shell', () => js<string | null>(w, `return document.querySelector('.lum-pill-name')?.textContent ?? null`), 60_000);
    const outcome = (await w.executeAsyncScript(
      `const done = arguments[0];
       (async () => {
         const host = window.__lumoraInternals;
         const folder = await host.invoke('ensure_safety_copies_dir');
         const text = 'é'.repeat(3 * 1024 * 1024);
         await host.invokeWithText('fs.writeTextFile', { path: folder + '/posted.verse', fsync: true }, text);
         const back = await host.invoke('fs.readTextFile', { path: folder + '/posted.verse' });
         const outside = await host.invokeWithText('fs.writeTextFile', { path: '/tmp/lumora-outside.verse' }, 'x').then(() => 'written', (e) => e.message);
         const forged = await fetch('/.bridge/fs.writeTextFile', {
           method: 'POST',
           headers: { 'X-Lumora-Token': 'guessed', 'X-Lumora-Args': encodeURIComponent(JSON.stringify({ path: folder + '/forged.verse' })) },
           body: 'forged',
         }).then(async (r) => r.status + ' ' + (await r.text()), (e) => 'failed ' + e.message);
         return { same: back === text, outside, forged, folder };
       })().then(done, (e) => done({ error: String(e) }));`,
    )) as { same: boolean; outside: string; forged: string; folder: string; error?: string };
    expect(outcome.error).toBeUndefined();
    expect(outcome.same).toBe(true);
    expect(outcome.outside).not.toBe('written');
    expect(outcome.forged).toBe('403 refused: this document may not call Lumora');
    const names = await readdir(outcome.folder);
    expect(names).toContain('posted.verse');
    expect(names).not.toContain('forged.verse');
  });
});

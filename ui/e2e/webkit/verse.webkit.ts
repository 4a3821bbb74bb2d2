// .verse files in the real host: "Save as .verse…" through the host's save
// dialog writes a file that reads back whole and carries its bundle's hash,
// and a copy with one byte changed, handed over by a second launch, asks
// before it opens.
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readFile, readdir, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { promisify } from 'node:util';
import { describe, expect, it } from 'vitest';
import type { WebDriver } from 'selenium-webdriver';
import { canonicalText, sha256Hex } from '../../src/storage/verse/integrity';
import { bootPastTerms, freshAppEachTest, HOST_BINARY, js, realInput, until } from './host';

const run = promisify(execFile);
const SHOTS = process.env.LUMORA_SHOTS_DIR;

async function screenshot(name: string, settleMs = 2000): Promise<void> {
  if (!SHOTS) return;
  await new Promise((r) => setTimeout(r, settleMs));
  await run('bash', ['-c', `xwd -root -silent | convert xwd:- ${JSON.stringify(join(SHOTS, `${name}.png`))}`]);
}

const clickMenuItem = (w: WebDriver, text: string) =>
  js<boolean>(
    w,
    `const b = [...document.querySelectorAll('.lum-index-menu button')].find((e) => e.textContent.trim() === ${JSON.stringify(text)});
     if (!b) return false; b.click(); return true;`,
  );

describe('.verse files through the real host', () => {
  const app = freshAppEachTest();

  it('saves through the dialog a file that reads back whole; a damaged copy asks before it opens', async () => {
    const w = app.page();
    await bootPastTerms(w);
    await js(w, `document.querySelector('button.lum-pill').click()`);
    await until('the current universe’s menu', () =>
      js<boolean>(w, `const b = document.querySelector('.lum-index-universe[data-current] .lum-index-more'); if (!b) return false; b.click(); return true;`),
    );
    await until('Save as .verse…', () => clickMenuItem(w, 'Save as .verse…'));

    const folder = await mkdtemp(join(tmpdir(), 'lum-host-verse-'));
    const target = join(folder, 'Kept.verse');
    const dialog = await realInput(null, 'Save universe as .verse');
    await dialog.key('ctrl+a');
    await dialog.type(target);
    await dialog.key('Return');
    await until('the whole file on disk', async () => {
      try {
        return JSON.parse(await readFile(target, 'utf8')) as unknown;
      } catch {
        return null;
      }
    }, 60_000);
    const text = await readFile(target, 'utf8');
    const file = JSON.parse(text) as { universe: { name: string; bundle: unknown; integrity: { alg: string; bundle: string } } };
    expect(file.universe.integrity).toEqual({ alg: 'sha256', bundle: await sha256Hex(canonicalText(file.universe.bundle)) });
    // Nothing but the file: no temporary or kept copy beside it.
    expect(await readdir(folder)).toEqual(['Kept.verse']);

    const marker = '\\"headline\\":\\"';
    const at = text.indexOf(marker) + marker.length;
    expect(at).toBeGreaterThan(marker.length);
    const damaged = join(folder, 'Damaged.verse');
    await writeFile(damaged, `${text.slice(0, at)}${text[at] === 'X' ? 'Y' : 'X'}${text.slice(at + 1)}`);
    // The command line beside the app judges both files as the app does.
    const cli = join(dirname(HOST_BINARY), 'lumora-verse');
    expect((await run(cli, ['check', target])).stdout).toContain('integrity hash matches');
    await expect(run(cli, ['check', damaged])).rejects.toMatchObject({ code: 1 });
    const second = spawn(HOST_BINARY, [damaged], { env: app.driver().env, stdio: 'ignore' });
    expect(await new Promise<number | null>((ok) => second.on('exit', ok))).toBe(0);
    const question = await until('the damaged-file question', async () => {
      try {
        const alert = await w.switchTo().alert();
        return { alert, text: await alert.getText() };
      } catch {
        return null;
      }
    }, 60_000);
    await screenshot('verse-damaged-question');
    expect(question.text).toContain('This file was changed or damaged after it was saved.');
    await question.alert.dismiss();
    // Cancel: the open universe stays, nothing was added.
    await until('the Index again', () => js<number>(w, `return document.querySelectorAll('.lum-index-universe').length`), 30_000);
    expect(await js<number>(w, `return document.querySelectorAll('.lum-index-universe').length`)).toBe(1);
    expect(existsSync(target)).toBe(true);
  });
});

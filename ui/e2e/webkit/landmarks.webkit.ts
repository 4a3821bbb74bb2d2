// Signs, icons and Elements in the real host (WebKitGTK): made with real
// pointer and keys, drawn with the bundled glyphs and music face.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { WebDriver } from 'selenium-webdriver';
import { js, realInput, startDriver, until, type Driver, type Point, type RealInput, screenshot } from './host';

interface StoredState {
  signs: { id: string; text: string }[];
  icons: { id: string; source: { kind: string; key?: string } }[];
  templates: { id: string; kind: string; todoItems?: { text: string }[] }[];
}

const stored = (w: WebDriver) => js<StoredState>(w, `return JSON.parse(localStorage.getItem('lum-app-state') ?? 'null')`);

/** The centre of the first element matching `selector` (and holding `text`, when given). */
const centre = (w: WebDriver, selector: string, text = '') =>
  js<Point | null>(
    w,
    `const el = [...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => e.textContent.includes(${JSON.stringify(text)}));
     if (!el) return null;
     const r = el.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
  );

describe('landmarks in the real host', () => {
  let driver: Driver;
  let w: WebDriver;
  let input: RealInput;

  beforeAll(async () => {
    driver = await startDriver();
    w = await driver.launch();
    await until('the shell', () => js<boolean>(w, `return !!document.querySelector('.lum-pill-name')`), 60_000);
    input = await realInput(w);
    const accept = await until('the terms gate', () => centre(w, '.lum-terms-gate button', 'I Accept'), 30_000);
    await input.click(accept);
    await until('the gate to close', async () => !(await js<boolean>(w, `return !!document.querySelector('.lum-terms-gate')`)));
  });
  afterAll(async () => {
    await driver?.stop();
  });

  async function create(entry: string) {
    await input.click(await until('the Create menu', () => centre(w, '.lum-header button', 'Create')));
    await input.click(await until(`the ${entry} entry`, () => centre(w, '[role=menuitem]', entry)));
  }

  it('a new sign takes typed text and Ctrl+Enter commits it', async () => {
    await create('Text');
    await until('the sign field', () => js<boolean>(w, `return document.activeElement?.getAttribute('aria-label') === 'Sign text'`));
    await input.type('ORBIT LAB');
    await input.key('ctrl+Return');
    await until('the stored sign', async () => (await stored(w)).signs.some((s) => s.text === 'ORBIT LAB'));
    expect(await js<string>(w, `return [...document.querySelectorAll('.lum-sign__text')].map((e) => e.textContent).join('|')`)).toContain('ORBIT LAB');
  });

  it('a rocket icon from the library is drawn with its glyph', async () => {
    // The starter's pop covers the spot a new icon takes: select it and delete it.
    await input.click(await until('the starter pop', () => centre(w, '[data-pop]')));
    await input.key('Delete');
    await until('the pop to go', async () => !(await js<boolean>(w, `return !!document.querySelector('[data-pop]')`)));
    await create('Icon');
    await input.click(await until('the Rocket tile', () => centre(w, '.lum-icon-editor__tile', 'Rocket')));
    await input.click(await until('Create Icon', () => centre(w, '.lum-icon-editor button', 'Create Icon')));
    const icon = await until('the stored icon', async () => (await stored(w)).icons.find((i) => i.source.key === 'rocket'));
    const glyph = await js<{ w: number; h: number } | null>(
      w,
      `const g = document.querySelector('[data-icon="${icon.id}"] [data-glyph="rocket"]');
       if (!g) return null; const r = g.getBoundingClientRect(); return { w: r.width, h: r.height };`,
    );
    expect(glyph?.w).toBeGreaterThan(20);
  });

  it('Elements from the picker: a to-do typed into, the music staff in its own face, the hour ruler', async () => {
    const before = new Set((await stored(w)).templates.map((t) => t.id));
    // The to-do comes last: the others land on the same spot, and the newest is on top.
    for (const kind of ['music-staff', 'day-strip', 'pop', 'todo']) {
      await create('Elements');
      await input.click(await until(`the ${kind} card`, () => centre(w, `[data-element="${kind}"]`)));
    }
    const todo = await until('the stored to-do', async () => (await stored(w)).templates.find((t) => t.kind === 'todo' && !before.has(t.id)));
    await input.click(await until('the to-do text', () => centre(w, `[data-template="${todo.id}"] .lum-todo__text`)));
    await until('the to-do field', () => js<boolean>(w, `return document.activeElement?.getAttribute('aria-label') === 'To-do text'`));
    await input.type('pack telescope');
    await input.key('Return');
    await input.type('check weather');
    await input.key('Escape');
    await new Promise((r) => setTimeout(r, 1500));
    await screenshot(process.env.LUMORA_SHOT);
    await until('the stored items', async () => {
      const t = (await stored(w)).templates.find((x) => x.id === todo.id);
      return t?.todoItems?.map((i) => i.text).join('|') === 'pack telescope|check weather';
    });
    await until('the music face', () => js<boolean>(w, `return document.fonts.check('52px "Noto Music"', '\\u{1D122}')`));
    expect(await js<number>(w, `return document.querySelectorAll('.lum-daystrip__label').length`)).toBe(17);
  });
});

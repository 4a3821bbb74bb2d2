// The tour player in the real host (WebKitGTK): every step's bundled picture
// decodes and is drawn inside the bubble; steps without one show none.
import { describe, expect, it } from 'vitest';
import { writeFileSync } from 'node:fs';
import type { WebDriver } from 'selenium-webdriver';
import { TOURS } from '../../src/space/shell/tours/tours';
import { bootPastTerms, freshAppEachTest, js, screenshot as wholeScreen, until } from './host';

/** A picture of the whole screen, kept when LUMORA_SHOT names a PNG file to write. */
async function screenshot(w: WebDriver): Promise<void> {
  const out = process.env.LUMORA_SHOT;
  if (!out) return;
  await new Promise((ok) => setTimeout(ok, 1500)); // the picture is painted, not only decoded
  writeFileSync(out.replace(/\.png$/, '-page.png'), Buffer.from(await w.takeScreenshot(), 'base64'));
  await wholeScreen(out);
}

const click = (w: WebDriver, selector: string, text: string) =>
  until(`${selector} "${text}"`, () =>
    js<boolean>(
      w,
      `const el = [...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => e.textContent.trim() === ${JSON.stringify(text)});
       if (!el) return false; el.click(); return true;`,
    ),
  );

interface Shown {
  title: string;
  alt: string | null;
  width: number;
  inside: boolean;
}

describe('tour pictures in the real host', () => {
  const app = freshAppEachTest();

  it('each step of the four tours with a picture draws it inside the bubble', async () => {
    const w = app.page();
    await bootPastTerms(w);
    for (const tour of TOURS) {
      await click(w, '.lum-menubar-button', 'Tours');
      await click(w, '[role="menuitem"]', tour.label);
      for (const [i, step] of tour.steps.entries()) {
        if (step.picture === undefined) {
          const bare = await until(`${tour.id} step ${i + 1}`, () =>
            js<boolean>(w, `return document.querySelector('.lum-tour-title')?.textContent === ${JSON.stringify(step.title)} && !document.querySelector('.lum-tour-picture');`),
          );
          expect(bare).toBe(true);
          await click(w, '.lum-tour-buttons button', i === tour.steps.length - 1 ? 'Done' : 'Next');
          continue;
        }
        const shown = await until(`${tour.id} step ${i + 1}`, () =>
          js<Shown | null>(
            w,
            `const img = document.querySelector('.lum-tour-picture');
             const title = document.querySelector('.lum-tour-title')?.textContent ?? '';
             if (!img || !img.complete || title !== ${JSON.stringify(step.title)}) return null;
             const p = img.getBoundingClientRect(), b = document.querySelector('.lum-tour-bubble').getBoundingClientRect();
             return { title, alt: img.getAttribute('alt'), width: img.naturalWidth,
                      inside: p.width > 0 && p.left >= b.left && p.right <= b.right && p.top >= b.top && p.bottom <= b.bottom };`,
          ),
        );
        expect(shown).toEqual({ title: step.title, alt: step.title, width: expect.any(Number), inside: true });
        expect(shown.width, `${tour.id} step ${i + 1} decodes`).toBeGreaterThan(0);
        if (tour.id === 'starter' && i === 2) await screenshot(w);
        await click(w, '.lum-tour-buttons button', i === tour.steps.length - 1 ? 'Done' : 'Next');
      }
    }
  });
});

// Search in the real host: Ctrl+F and a query typed as real key strokes find
// the cards whose text holds it, accents typed either way included, and the
// results are drawn over the canvas.
import { describe, expect, it } from 'vitest';
import type { WebDriver } from 'selenium-webdriver';
import { bootPastTerms, freshAppEachTest, js, realInput, screenshot, until } from './host';

const CARDS: Record<string, { headline: string; textPlain?: string; textHtml?: string }> = {
  roses: { headline: 'Water the roses' },
  tulips: { headline: 'Plant tulips', textHtml: '<p>Before the first frost.</p>' },
  boat: { headline: 'Paint the boat' },
  // "café" stored composed; typed below decomposed.
  cafe: { headline: 'Coffee at a caf\u00e9' },
  other: { headline: 'Nothing to see' },
};

async function seed(w: WebDriver): Promise<void> {
  await js(
    w,
    `return (async () => {
       const conn = await new Promise((ok, fail) => { const r = indexedDB.open('lum-cardtext'); r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
       const tx = conn.transaction('cardText', 'readwrite');
       for (const [id, c] of Object.entries(${JSON.stringify(CARDS)})) tx.objectStore('cardText').put({ ...c, updatedAt: 1 }, id);
       await new Promise((ok) => (tx.oncomplete = ok));
       conn.close();
       const s = JSON.parse(localStorage.getItem('lum-app-state'));
       Object.assign(s, {
         globes: [
           { id: 'garden', title: 'Garden', x: 0.3, y: 0.45, ringColor: '#9298A3', cardIds: ['roses', 'tulips', 'cafe'] },
           { id: 'harbour', title: 'Harbour', x: 0.7, y: 0.45, ringColor: '#4A7AE8', cardIds: ['boat', 'other'] },
         ],
         cubes: [], orphanCardIds: [], templates: [], signs: [], icons: [], spacePorts: [], focusedGlobeId: null, focusedCubeId: null, openedCardId: null });
       localStorage.setItem('lum-app-state', JSON.stringify(s));
       return true;
     })()`,
  );
  await js(w, `location.reload(); return true;`);
  await until('both globes', () => js<boolean>(w, `return document.querySelectorAll('[data-drop-globe]').length === 2`), 60_000);
}

const shown = (w: WebDriver) =>
  js<{ count: string; cards: string[] }>(
    w,
    `return { count: document.querySelector('.lum-search-bar__count')?.textContent ?? '',
              cards: [...document.querySelectorAll('.lum-search-thumb')].map((e) => e.getAttribute('data-card')).sort() };`,
  );

describe('search in the real host', () => {
  const app = freshAppEachTest();

  it('a typed query finds the cards that hold it and draws them over the canvas', async () => {
    const w = app.page();
    await bootPastTerms(w);
    await seed(w);
    const input = await realInput(w);
    await input.key('ctrl+f');
    await until('the search field', () => js<boolean>(w, `return document.activeElement?.getAttribute('aria-label') === 'Search'`));

    await input.type('the ');
    const found = await until('three results', async () => {
      const s = await shown(w);
      return s.count === '3 matches' ? s : null;
    });
    // "the" in two headlines and in a body ("the first frost"); "Nothing to see" holds no "the".
    expect(found.cards).toEqual(['boat', 'roses', 'tulips']);
    if (process.env.LUMORA_SHOT) {
      // Let the engine paint what the page now holds before the picture.
      await js(w, `return new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => ok(true), 500))))`);
      await screenshot(process.env.LUMORA_SHOT);
    }

    // The decomposed form of "é" finds the composed one.
    // Set as the field's own value (key strokes cannot spell a lone combining mark).
    await js(
      w,
      `const f = document.querySelector('input.lum-search-bar__field');
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(f, 'CAFE\\u0301');
       f.dispatchEvent(new Event('input', { bubbles: true }));
       return true;`,
    );
    const accent = await until('the accented card', async () => {
      const s = await shown(w);
      return s.count === '1 match' ? s : null;
    });
    expect(accent.cards).toEqual(['cafe']);

    await input.key('Escape');
    await until('search closed', async () => !(await js<boolean>(w, `return !!document.querySelector('.lum-search-thumb')`)));
  });
});

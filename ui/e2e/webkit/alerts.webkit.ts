// Card alerts in the real host: a due alert draws its globe in the alert
// colour (read back from the X server's pixels), the counter opens the tray
// with a real pointer, and "Alert Off" brings the globe's own colour back.
import { describe, expect, it } from 'vitest';
import type { WebDriver } from 'selenium-webdriver';
import { bootPastTerms, freshAppEachTest, js, realInput, until, windowPixels, type Point } from './host';

const PAST = '2020-01-02T03:04:00.000Z';

const clickButton = (w: WebDriver, scope: string, text: string) =>
  js<boolean>(
    w,
    `const b = [...document.querySelectorAll(${JSON.stringify(scope)} + ' button')].find((e) => e.textContent.trim() === ${JSON.stringify(text)});
     if (!b) return false; b.click(); return true;`,
  );

const globeState = (w: WebDriver, id: string) =>
  js<string | null>(
    w,
    `const g = document.querySelector('.lum-globe[data-globe="${id}"]');
     return g ? (g.classList.contains('is-alert') ? 'alert' : g.classList.contains('is-highlight') ? 'highlight' : 'none') : null;`,
  );

const centreOf = (w: WebDriver, selector: string) =>
  js<Point | null>(
    w,
    `const el = document.querySelector(${JSON.stringify(selector)});
     if (!el) return null;
     const r = el.getBoundingClientRect();
     return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
  );

/** Pixels near the alert colour #FF6452 in a box around a point of the page. */
async function alertPixels(windowId: string, view: Point, at: Point, half: number): Promise<number> {
  const pixels = await windowPixels(windowId, { x: view.x + at.x - half, y: view.y + at.y - half, width: 2 * half, height: 2 * half }, 2);
  return pixels.filter(([r, g, b]) => r > 200 && g > 60 && g < 140 && b > 40 && b < 125).length;
}

describe('card alerts in the real host', () => {
  const app = freshAppEachTest();

  it('a due alert turns the globe red; the tray turns it off and the colour returns', async () => {
    const w = app.page();
    await bootPastTerms(w);

    // One globe holding a card whose alert is long due, and nothing else on the canvas.
    await js(
      w,
      `return (async () => {
         const conn = await new Promise((ok, fail) => { const r = indexedDB.open('lum-cardtext'); r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
         const tx = conn.transaction('cardText', 'readwrite');
         tx.objectStore('cardText').put({ headline: 'Water the roses', alertAt: ${JSON.stringify(PAST)}, alertKind: 'alert', updatedAt: 1 }, 'due');
         await new Promise((ok) => (tx.oncomplete = ok));
         conn.close();
         const s = JSON.parse(localStorage.getItem('lum-app-state'));
         Object.assign(s, { globes: [{ id: 'garden', title: 'Garden', x: 0.5, y: 0.45, ringColor: '#9298A3', cardIds: ['due'] }],
           cubes: [], orphanCardIds: [], templates: [], signs: [], icons: [], spacePorts: [], focusedGlobeId: null, focusedCubeId: null, openedCardId: null });
         localStorage.setItem('lum-app-state', JSON.stringify(s));
         return true;
       })()`,
    );
    await js(w, `location.reload(); return true;`);
    await until('the alerted globe', async () => (await globeState(w, 'garden')) === 'alert', 60_000);
    const counterText = await until('the counter', () => js<string | null>(w, `return document.querySelector('[data-alert-counter]')?.textContent ?? null`));
    expect(counterText).toBe('1 alert');

    const input = await realInput(w);
    const globe = (await centreOf(w, '[data-drop-globe="garden"]')) as Point;
    // The ring and wireframe are drawn in the alert colour.
    await until('red strokes on screen', async () => (await alertPixels(input.window.id, input.window.view, globe, 110)) > 40);

    await input.click((await centreOf(w, '[data-alert-counter]')) as Point);
    await until('the tray', () => js<boolean>(w, `return !!document.querySelector('[role=dialog][aria-label="Alerts and highlights"] .lum-alert-row')`));
    const off = await js<Point>(
      w,
      `const b = [...document.querySelectorAll('.lum-alert-row button')].find((e) => e.textContent.trim() === 'Alert Off');
       const r = b.getBoundingClientRect(); return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
    );
    await input.click(off);
    await until('the globe back to its own colour', async () => (await globeState(w, 'garden')) === 'none');
    expect(await js<string>(w, `return document.querySelector('.lum-alert-panel__clear')?.textContent ?? ''`)).toBe('All clear.');
    expect(await js<boolean>(w, `return !!document.querySelector('[data-alert-counter]')`)).toBe(false);
    await input.key('Escape');
    await until('the tray to close', async () => !(await js<boolean>(w, `return !!document.querySelector('.lum-alert-tray')`)));
    await until('no red strokes left', async () => (await alertPixels(input.window.id, input.window.view, globe, 110)) === 0);

    const stored = await until('the record written without its alert', () =>
      js<Record<string, unknown> | null>(
        w,
        `return (async () => {
           const conn = await new Promise((ok, fail) => { const r = indexedDB.open('lum-cardtext'); r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
           const req = conn.transaction('cardText', 'readonly').objectStore('cardText').get('due');
           const rec = await new Promise((ok) => (req.onsuccess = () => ok(req.result)));
           conn.close();
           return rec && rec.alertKind === undefined ? rec : null;
         })()`,
      ),
    );
    expect(stored).toMatchObject({ headline: 'Water the roses' });
    expect(stored.alertAt).toBeUndefined();
  });
});

// A month grid and a ringing timer in the real host (WebKitGTK): the grid's
// dates and the timer started with a real click, flashing red once it ends.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { WebDriver } from 'selenium-webdriver';
import { bootPastTerms, js, realInput, startDriver, until, type Driver, type Point, screenshot } from './host';

const centre = (w: WebDriver, selector: string) =>
  js<Point | null>(
    w,
    `const el = document.querySelector(${JSON.stringify(selector)});
     if (!el) return null;
     const r = el.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
  );

describe('calendar templates and timers in the real host', () => {
  let driver: Driver;
  let w: WebDriver;

  beforeAll(async () => {
    driver = await startDriver();
    w = await driver.launch();
    await bootPastTerms(w);
  });
  afterAll(async () => {
    await driver?.stop();
  });

  it('draws March 2026 in six rows and rings a timer started with a real click', async () => {
    await js(
      w,
      `const s = JSON.parse(localStorage.getItem('lum-app-state'));
       s.templates = [
         { id: 'tpl-cal', kind: 'calendar-grid', x: 0.32, y: 0.5, w: 620, h: 400, month: 2, year: 2026 },
         { id: 'tpl-timer', kind: 'timer', x: 0.8, y: 0.45, w: 180, h: 180, timerTotalSec: 2 },
       ];
       localStorage.setItem('lum-app-state', JSON.stringify(s));
       location.reload();`,
    );
    await until('the month grid', () => js<boolean>(w, `return !!document.querySelector('[data-cell="2026-03-31"]')`), 60_000);
    expect(await js<string>(w, `return document.querySelector('[data-month-rows]').getAttribute('data-month-rows')`)).toBe('6');
    expect(await js<string>(w, `return document.querySelector('[data-cal-label]').textContent`)).toBe('March 2026');
    const input = await realInput(w);
    await input.click(await until('the timer switch', () => centre(w, '.lum-timer__switch')));
    await until('the registry entry', () => js<boolean>(w, `return (localStorage.getItem('lum-timer-registry') ?? '').includes('tpl-timer')`));
    const red = () => js<boolean>(w, `return getComputedStyle(document.querySelector('[data-timer-digits]')).color === 'rgb(230, 51, 41)'`);
    await until('red digits', red, 15_000);
    // The digits flash twice a second; the page's clock is held in a red half
    // second so the picture shows what WebKit paints for it.
    await js(w, `const t = Math.ceil(Date.now() / 1000) * 1000; Date.now = () => t;`);
    await new Promise((ok) => setTimeout(ok, 1200));
    expect(await red()).toBe(true);
    await screenshot(process.env.LUMORA_SHOT);
  });
});

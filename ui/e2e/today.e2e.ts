// The Daywheel page in Chromium against a stubbed Today channel, and the
// real main-window responder in the browser preview.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { launchBrowser, startStaticServer, type RunningServer } from './harness';

// 16 April 2026, 09:15 in Berlin.
const NOW = Date.UTC(2026, 3, 16, 7, 15);

interface StubOptions {
  connected: boolean | null;
  /** Answer requests at all. */
  answer: boolean;
}

/** Runs in the page before its scripts: plays the main window on the channel. */
function stubMainWindow({ connected, answer }: StubOptions): void {
  const at = (h: number, m: number, dayOffset = 0) => new Date(2026, 3, 16 + dayOffset, h, m).getTime();
  const record = (id: string, title: string, start: number, end: number | null, extra: object = {}) => ({
    id,
    title,
    dayKey: '2026-04-16',
    startTs: start,
    allDay: false,
    timeLabel: '',
    endTs: end,
    ...extra,
  });
  const events =
    connected === true
      ? [
          { id: 'h', title: 'Holiday', dayKey: '2026-04-16', startTs: at(0, 0), allDay: true, timeLabel: null, endTs: null },
          record('r:1', 'Design review', at(9, 0), at(10, 30), {
            location: 'Room <b>4</b>',
            description: 'Bring the sketches. Then we vote.',
          }),
          record('g:1', 'Gym', at(15, 0), at(16, 0), { color: '#ff0000' }),
          record('n:1', '<img src=x onerror="window.__pwned=1">', at(21, 0), null),
        ]
      : [];
  const seen: unknown[] = [];
  (window as unknown as { __seen: unknown[] }).__seen = seen;
  const channel = new BroadcastChannel('lum-today');
  const state = { type: 'events', events, fetchedAt: at(9, 10), connected, refreshing: false, error: null as string | null };
  (window as unknown as { __post: (patch: object) => void }).__post = (patch) =>
    channel.postMessage({ ...state, ...patch });
  channel.onmessage = (e) => {
    seen.push(e.data);
    if (answer && e.data?.type === 'request') channel.postMessage(state);
    if (e.data?.type === 'connect') channel.postMessage({ ...state, refreshing: true });
  };
}

describe('Daywheel page', () => {
  let browser: Browser;
  let server: RunningServer;

  beforeAll(async () => {
    server = await startStaticServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(options: StubOptions): Promise<{ context: BrowserContext; page: Page; errors: string[] }> {
    const context = await browser.newContext({ timezoneId: 'Europe/Berlin', locale: 'en-GB', viewport: { width: 1040, height: 900 } });
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.clock.install({ time: NOW });
    await page.addInitScript(stubMainWindow, options);
    await page.goto(server.url + '/today/index.html');
    return { context, page, errors };
  }

  const petal = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
  const titles = (page: Page) => page.locator('text.title-text').allTextContents();

  it('shows the day on both dials, the current hour and the all-day list', async () => {
    const { context, page, errors } = await open({ connected: true, answer: true });
    await page.locator('#status.good').waitFor();
    expect(await page.locator('#status').textContent()).toBe('Calendar · updated 9:10');
    // 9:00–10:30 titles the 9 and 10 petals; 15:00–16:00 only the 3 PM petal.
    const shown = await titles(page);
    expect(shown.filter((t) => !t.startsWith('<'))).toEqual(['Design review', 'Design review', 'Gym']);
    // Markup in a title stays text, cut to fit its petal.
    expect(shown.filter((t) => t.startsWith('<img src=x'))).toEqual([expect.stringMatching(/…$/)]);
    expect(await page.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
    await expect(petal(page, '9 AM').getAttribute('class')).resolves.toContain('now');
    await expect(petal(page, '8 AM').getAttribute('class')).resolves.toContain('past');
    await expect(page.locator('.dial-pm').getAttribute('class')).resolves.toContain('dimmed');
    expect(await page.locator('#current-title').textContent()).toBe('9:00 Design review');
    expect(await page.locator('#current-place').textContent()).toBe('Where: Room <b>4</b>');
    expect(await page.locator('#current-end').textContent()).toBe('10:30 End');
    expect(await page.locator('#all-day li').allTextContents()).toEqual(['Holiday']);
    expect(await page.locator('.date-text').textContent()).toBe('THU 16');
    if (process.env.LUMORA_SHOT) await page.screenshot({ path: process.env.LUMORA_SHOT, fullPage: true });
    expect(await page.locator('#connect').isHidden()).toBe(true);

    // Six steps forward: 15:00, the PM dial holds now and the panel shows the gym.
    for (let i = 0; i < 6; i++) await page.keyboard.press('ArrowRight');
    await expect(petal(page, '3 PM').getAttribute('class')).resolves.toContain('now');
    await expect(page.locator('.dial-am').getAttribute('class')).resolves.toContain('dimmed');
    expect(await page.locator('#current-title').textContent()).toBe('3:00 Gym');
    // A free hour leaves the panel blank.
    await page.keyboard.press('ArrowRight');
    expect(await page.locator('#current').innerText()).toBe('');
    await page.getByRole('button', { name: 'Back to real time' }).click();
    await expect(petal(page, '9 AM').getAttribute('class')).resolves.toContain('now');

    // Selecting a petal opens the card; the first Escape closes only the card.
    await petal(page, '9 AM').focus();
    await page.keyboard.press('Enter');
    await page.locator('#detail').waitFor();
    expect(await page.locator('#detail-time').textContent()).toBe('9:00 AM – 10:30 AM');
    expect(await page.locator('#detail-description').textContent()).toBe('Bring the sketches.');
    await page.keyboard.press('Escape');
    expect(await page.locator('#detail').isHidden()).toBe(true);
    expect(await page.evaluate(() => (window as unknown as { __seen: { type: string }[] }).__seen.map((m) => m.type))).toContain(
      'request',
    );
    expect(errors).toEqual([]);
    await context.close();
  });

  it('stepping past midnight loads the next day on both dials', async () => {
    const { context, page } = await open({ connected: true, answer: true });
    await page.locator('#status.good').waitFor();
    for (let i = 0; i < 15; i++) await page.keyboard.press('ArrowRight'); // 00:15 the next day
    expect(await page.locator('.date-text').textContent()).toBe('FRI 17');
    expect(await titles(page)).toEqual([]);
    expect(await page.locator('#all-day li').count()).toBe(0);
    await context.close();
  });

  it('dragging a dial turns both and snaps to the nearest hour on release; a press without a drag selects', async () => {
    const { context, page } = await open({ connected: true, answer: true });
    await page.locator('#status.good').waitFor();
    const rotor = page.locator('.dial-am > g').first();
    const angle = async () => Number(/rotate\(([-\d.]+)/.exec((await rotor.getAttribute('transform')) ?? '')?.[1]);
    // Turning to now (9 AM) takes the shortest way: a quarter turn back.
    await page.waitForFunction(() => /rotate\(-90 /.test(document.querySelector('.dial-am > g')?.getAttribute('transform') ?? ''));
    const box = (await page.locator('#dials').boundingBox())!;
    const scale = box.width / 1260;
    const point = (deg: number) => ({
      x: box.x + (620 + 200 * Math.sin((deg * Math.PI) / 180)) * scale,
      y: box.y + (290 - 200 * Math.cos((deg * Math.PI) / 180)) * scale,
    });
    // Grab at 90° (3 o'clock on screen) and move the pointer 40° clockwise.
    const from = point(90);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (const step of [10, 20, 30, 40]) {
      const p = point(90 + step);
      await page.mouse.move(p.x, p.y);
    }
    expect(await angle()).toBeCloseTo(-50, 0);
    const gear = await page.locator('svg > g[aria-hidden]').getAttribute('transform');
    expect(Number(/rotate\(([-\d.]+)/.exec(gear ?? '')?.[1])).toBeCloseTo(100, 0);
    await page.mouse.up();
    await page.waitForFunction(() => /rotate\(-60 /.test(document.querySelector('.dial-am > g')?.getAttribute('transform') ?? ''));
    expect(await page.locator('#detail').isHidden()).toBe(true);

    // A press and release on a petal selects it.
    await petal(page, '3 PM').click();
    await page.locator('#detail').waitFor();
    expect(await page.locator('#detail-title').textContent()).toBe('Gym');
    expect(await petal(page, '3 PM').getAttribute('class')).toContain('selected');
    // A press elsewhere closes the card.
    await page.mouse.click(box.x + 5, box.y + box.height - 5);
    expect(await page.locator('#detail').isHidden()).toBe(true);
    await context.close();
  });

  it('connects from the box: the field empties, the button waits, an error ends the wait', async () => {
    const { context, page } = await open({ connected: false, answer: true });
    await page.locator('#connect').waitFor();
    expect(await page.locator('#status').textContent()).toBe('No calendar connected — paste your calendar’s secret address below.');
    await page.locator('#connect-url').fill('  https://calendar.example.org/me/basic.ics ');
    await page.keyboard.press('Enter');
    expect(await page.locator('#connect-url').inputValue()).toBe('');
    expect(await page.locator('#connect-button').textContent()).toBe('Connecting…');
    expect(await page.locator('#connect-button').isDisabled()).toBe(true);
    const sent = await page.evaluate(() => (window as unknown as { __seen: { type: string }[] }).__seen.filter((m) => m.type === 'connect'));
    expect(sent).toEqual([{ type: 'connect', url: 'https://calendar.example.org/me/basic.ics' }]);
    await page.evaluate(() =>
      (window as unknown as { __post: (p: object) => void }).__post({ error: 'That calendar address looks incomplete.' }),
    );
    await page.locator('#status.warn').waitFor();
    expect(await page.locator('#status').textContent()).toBe('That calendar address looks incomplete.');
    expect(await page.locator('#connect-button').isDisabled()).toBe(false);
    // Escape in the field only leaves the field.
    await page.locator('#connect-url').focus();
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => document.activeElement?.id)).not.toBe('connect-url');
    await context.close();
  });

  it('without a main window it asks twice, then says so', async () => {
    const { context, page } = await open({ connected: null, answer: false });
    expect(await page.locator('#status').textContent()).toBe('Loading your day…');
    await page.clock.runFor(3_100);
    expect(await page.locator('#status').textContent()).toBe('Waiting for LUM… (is the main window open?)');
    const asked = await page.evaluate(() => (window as unknown as { __seen: { type: string }[] }).__seen.filter((m) => m.type === 'request').length);
    expect(asked).toBe(2);
    await context.close();
  });

  it('in the preview, View → Daywheel opens the page, the main window answers, a connect ends with the preview message', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
    await context.addInitScript(() => {
      if (localStorage.getItem('lum-terms-acceptance') === null) {
        localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
      }
    });
    const main = await context.newPage();
    await main.goto(server.url + '/');
    await main.locator('.lum-header').waitFor({ timeout: 60_000 });
    const popup = context.waitForEvent('page');
    await main.getByRole('button', { name: 'View' }).click();
    await main.getByRole('menuitem', { name: 'Daywheel' }).click();
    const today = await popup;
    expect(new URL(today.url()).pathname).toBe('/today/index.html');
    await today.locator('#connect').waitFor();
    await today.locator('#connect-url').fill('https://calendar.example.org/me/basic.ics');
    await today.getByRole('button', { name: 'Connect', exact: true }).click();
    await today.locator('#status.warn').waitFor();
    expect(await today.locator('#status').textContent()).toBe(
      'Connecting a live calendar works in the desktop app. (This is the browser preview.)',
    );
    expect(await today.locator('#connect-button').textContent()).toBe('Connect');
    await context.close();
  });
});

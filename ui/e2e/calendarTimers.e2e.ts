import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';
import type { AppState, Template } from '../src/space/state/types';

// Calendar templates against a fake connected feed, the week advance beside
// undo, and a timer that rings in another universe.

const DEADLINE = { timeout: 40_000 };
const LOAD = { timeout: 120_000 };

checkPageErrorsPerTest();

const pad = (n: number) => String(n).padStart(2, '0');
const key = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;

/** Records the alarm's beeps instead of sounding them. */
function fakeAudio(): void {
  const log = { created: 0, resumed: 0, oscillators: 0 };
  (window as unknown as { __audio: typeof log }).__audio = log;
  const param = () => ({ value: 0, setValueAtTime() {}, linearRampToValueAtTime() {}, setTargetAtTime() {} });
  const node = () => ({ gain: param(), connect() {}, disconnect() {} });
  class FakeAudio {
    state = 'suspended';
    currentTime = 0;
    destination = {};
    constructor() {
      log.created++;
    }
    resume() {
      log.resumed++;
      this.state = 'running';
      return Promise.resolve();
    }
    createGain() {
      return node();
    }
    createOscillator() {
      log.oscillators++;
      return { type: 'sine', frequency: { value: 0 }, connect() {}, start() {}, stop() {} };
    }
  }
  (window as unknown as { AudioContext: unknown }).AudioContext = FakeAudio;
}

describe('calendar templates and timers', () => {
  const suite = browserSuite();

  async function open(query: string, setup?: (context: BrowserContext) => Promise<void>): Promise<Page> {
    const context = await suite.context();
    await acceptTermsBeforeBoot(context);
    await setup?.(context);
    const page = await context.newPage();
    page.setDefaultTimeout(60_000);
    page.on('dialog', (d) => void d.accept());
    await page.goto(`${suite.url}/e2e/pages/shell.html${query}`, LOAD);
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as AppState);

  async function placeTemplates(page: Page, templates: Template[]): Promise<void> {
    await page.evaluate((list) => {
      const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as Record<string, unknown>;
      localStorage.setItem('lum-app-state', JSON.stringify({ ...state, templates: list }));
    }, templates);
    await page.reload(LOAD);
    await page.locator('.lum-header').waitFor(DEADLINE);
  }

  it('a month grid with a connected feed shows chips and opens the day popover', async () => {
    const page = await open('?calendar', async (context) => {
      await context.addInitScript(() => {
        const now = new Date();
        const at = (h: number) => new Date(now.getFullYear(), now.getMonth(), 15, h).getTime();
        const dayKey = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-15`;
        (window as unknown as { __calendarEvents: unknown[] }).__calendarEvents = [1, 2, 3, 4, 5].map((i) => ({
          id: `e${i}`,
          title: `Meeting ${i}`,
          dayKey,
          startTs: at(8 + i),
          endTs: at(9 + i),
          allDay: false,
          timeLabel: `${8 + i}:00`,
        }));
      });
    });
    await placeTemplates(page, [{ id: 'tpl-cal', kind: 'calendar-grid', x: 0.5, y: 0.5, w: 620, h: 400 }]);
    const today = new Date();
    const cell = page.locator(`[data-cell="${key(new Date(today.getFullYear(), today.getMonth(), 15))}"]`);
    await cell.locator('[data-event-chip]').first().waitFor(DEADLINE);
    const rows = Number(await page.locator('[data-month-rows]').getAttribute('data-month-rows'));
    expect(await cell.locator('[data-event-chip]').count()).toBe(rows === 5 ? 1 : 0);
    expect(await cell.locator('[data-more-chip]').textContent()).toBe(rows === 5 ? '+4' : '+5');
    expect(await page.getByRole('button', { name: /Calendar: Live/ }).count()).toBe(1);
    await cell.locator('[data-more-chip]').click();
    const popover = page.locator('[data-day-popover]');
    await popover.waitFor(DEADLINE);
    expect(await popover.locator('[data-popover-event]').count()).toBe(5);
    expect(await popover.locator('[data-popover-event]').first().textContent()).toContain('Meeting 1');
    await page.keyboard.press('Escape');
    await popover.waitFor({ state: 'detached', ...DEADLINE });
  });

  it('the week advance is not undone: Undo takes back the previous edit and leaves the anchor advanced', async () => {
    const page = await open('?calendar', async (context) => {
      await context.addInitScript(() => {
        const w = window as unknown as { __calendarGate: Promise<void>; __connect: () => void };
        w.__calendarGate = new Promise((resolve) => (w.__connect = resolve));
      });
    });
    await placeTemplates(page, [{ id: 'tpl-week', kind: 'week-strip', x: 0.5, y: 0.3, w: 700, h: 150, weekAnchor: '2026-01-05' }]);
    const globesBefore = (await stored(page)).globes.length;
    await page.getByRole('button', { name: 'globe +' }).click();
    await expect.poll(async () => (await stored(page)).globes.length, DEADLINE).toBe(globesBefore + 1);
    await page.waitForTimeout(600); // the edit settles into its own undo step
    await page.evaluate(() => (window as unknown as { __connect: () => void }).__connect());
    const now = new Date();
    const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7));
    await expect.poll(async () => (await stored(page)).templates[0].weekAnchor, DEADLINE).toBe(key(monday));
    await page.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(async () => (await stored(page)).globes.length, DEADLINE).toBe(globesBefore);
    expect((await stored(page)).templates[0].weekAnchor).toBe(key(monday));
    expect(await page.getByRole('button', { name: 'Redo' }).isDisabled()).toBe(false);
  });

  it('a timer started in one universe rings after switching to another, whose dock leads back to it', async () => {
    const page = await open('', async (context) => {
      await context.addInitScript(fakeAudio);
    });
    // Long enough that the other universe's page is up, and has had its key, before the timer ends
    // however slowly the machine loads it: a ring before any gesture is silent by design.
    await placeTemplates(page, [{ id: 'tpl-timer', kind: 'timer', x: 0.5, y: 0.5, w: 160, h: 160, timerTotalSec: 30 }]);
    const first = await page.evaluate(() => localStorage.getItem('lum-active-universe-id'));
    await page.locator('.lum-timer__switch').click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('lum-timer-registry') ?? ''), DEADLINE).toContain('tpl-timer');
    await Promise.all([
      page.waitForEvent('load', LOAD),
      // A string, so the test runner leaves the page's own module import alone.
      page.evaluate("import('/src/storage/universes/operations.ts').then((ops) => ops.createNewUniverse())"),
    ]);
    await page.locator('.lum-header').waitFor(DEADLINE);
    expect(await page.evaluate(() => localStorage.getItem('lum-active-universe-id'))).not.toBe(first);
    // A key anywhere in the new page starts the sound output before the timer ends.
    await page.keyboard.press('Shift');
    const chip = page.locator(`[data-timer-chip="${first}"]`);
    await chip.waitFor(LOAD);
    expect(await page.evaluate(() => (window as unknown as { __audio: { oscillators: number } }).__audio.oscillators)).toBeGreaterThan(0);
    expect(await chip.textContent()).toMatch(/^Timer done in “.+”×$/);
    await Promise.all([page.waitForEvent('load', LOAD), chip.getByRole('button', { name: /Timer done in/ }).click()]);
    await page.locator('.lum-header').waitFor(DEADLINE);
    expect(await page.evaluate(() => localStorage.getItem('lum-active-universe-id'))).toBe(first);
  });
});

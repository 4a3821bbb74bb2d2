import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { checkPageErrorsPerTest, launchBrowser, startDevServer, type RunningServer } from './harness';
import { DEADLINE, globe, openShell, seedSpace, storedRecord, storedState } from './seedSpace';

checkPageErrorsPerTest();

const PAST = '2020-01-02T03:04:00.000Z';
const FUTURE = '2099-01-01T00:00:00.000Z';

describe('card alerts in the browser', () => {
  let browser: Browser;
  let dev: RunningServer;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    dev = await startDevServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    for (const c of contexts) await c.close();
    await browser?.close();
    await dev?.close();
  });

  const globeState = (page: Page, id: string) =>
    page.locator(`.lum-globe[data-globe="${id}"]`).evaluate((el) => (el.classList.contains('is-alert') ? 'alert' : el.classList.contains('is-highlight') ? 'highlight' : 'none'));
  const counter = (page: Page) => page.locator('[data-alert-counter]');
  const tray = (page: Page) => page.getByRole('dialog', { name: 'Alerts and highlights' });

  it('a due alert turns its globe red; the counter opens the tray, "Go there" focuses it, "Alert Off" clears it', async () => {
    const page = await openShell(browser, dev.url, contexts);
    await seedSpace(page, {
      globes: [globe('garden', 'Garden', 0.3, 0.4, ['due', 'later']), globe('quiet', 'Quiet', 0.7, 0.4, ['lit', 'odd'])],
      records: {
        due: { headline: 'Water the roses', alertAt: PAST, alertKind: 'alert', updatedAt: 1 },
        later: { headline: 'Not yet', alertAt: FUTURE, alertKind: 'alert', updatedAt: 1 },
        lit: { headline: 'Glow', alertAt: PAST, alertKind: 'highlight', updatedAt: 1 },
        odd: { headline: 'Odd', alertAt: 'whenever', alertKind: 'alert', updatedAt: 1 },
      },
    });
    await expect.poll(() => globeState(page, 'garden'), DEADLINE).toBe('alert');
    expect(await globeState(page, 'quiet')).toBe('highlight');
    expect(await counter(page).textContent()).toBe('1 alert1 highlight');
    expect(await counter(page).getAttribute('title')).toBe('Show the alerts & highlights that are due');

    await counter(page).click();
    await tray(page).waitFor(DEADLINE);
    const rows = tray(page).locator('.lum-alert-row');
    expect(await rows.evaluateAll((els) => els.map((e) => `${e.getAttribute('data-card')}:${e.getAttribute('data-kind')}`))).toEqual(['due:alert', 'lit:highlight']);
    expect(await rows.first().locator('.lum-alert-row__host').textContent()).toBe('◍ Garden');
    // The counter toggles it shut, and open again.
    await counter(page).click();
    await expect.poll(() => tray(page).count(), DEADLINE).toBe(0);
    await counter(page).click();
    await tray(page).waitFor(DEADLINE);

    await rows.first().getByRole('button', { name: 'Go there' }).click();
    await expect.poll(async () => (await storedState(page)).focusedGlobeId, DEADLINE).toBe('garden');
    expect(await tray(page).count()).toBe(0);
    await page.getByTitle('Back to gallery', { exact: true }).click();
    await expect.poll(async () => (await storedState(page)).focusedGlobeId, DEADLINE).toBeNull();

    await counter(page).click();
    await tray(page).locator('.lum-alert-row[data-card="due"]').getByRole('button', { name: 'Alert Off' }).click();
    await expect.poll(() => globeState(page, 'garden'), DEADLINE).toBe('none');
    expect(await rows.count()).toBe(1);
    await expect.poll(async () => (await storedRecord(page, 'due'))?.alertAt ?? null, DEADLINE).toBeNull();
    const off = await storedRecord(page, 'due');
    expect(off).toMatchObject({ headline: 'Water the roses' });
    expect(off?.alertKind).toBeUndefined();
    expect(off?.updatedAt).toBeGreaterThan(1);
    expect(await storedRecord(page, 'later')).toMatchObject({ alertAt: FUTURE, alertKind: 'alert', updatedAt: 1 });

    // Escape closes the tray.
    await page.keyboard.press('Escape');
    await expect.poll(() => tray(page).count(), DEADLINE).toBe(0);
  });

  it('pressing an alerted globe\'s ring opens its popover, which closes once its last alert is off', async () => {
    const page = await openShell(browser, dev.url, contexts);
    await seedSpace(page, {
      globes: [globe('g', 'Garden', 0.3, 0.6, ['x'])],
      records: { x: { headline: 'Prune', alertAt: PAST, alertKind: 'alert' } },
    });
    await expect.poll(() => globeState(page, 'g'), DEADLINE).toBe('alert');
    const c = await page.locator('[data-drop-globe="g"]').evaluate((el) => {
      const b = el.getBoundingClientRect();
      return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
    });
    const scale = Math.min(1280 / 1600, (800 - 56) / 1000);
    const at = { x: c.x + 95 * scale, y: c.y };
    await page.mouse.click(at.x, at.y);
    const popover = page.getByRole('dialog', { name: 'Alerts on this object' });
    await popover.waitFor(DEADLINE);
    const box = await popover.boundingBox();
    expect(box?.x).toBeCloseTo(Math.max(12, Math.min(at.x - 150, 1280 - 332)), 0);
    expect(box?.y).toBeCloseTo(Math.max(56, Math.min(at.y - 12 - 56, 800 - 120)), 0);
    await popover.getByRole('button', { name: 'Alert Off' }).click();
    await expect.poll(() => popover.count(), DEADLINE).toBe(0);
    expect(await globeState(page, 'g')).toBe('none');
  });

  it('an alert set in the card editor makes its globe red as soon as the card is saved', async () => {
    const page = await openShell(browser, dev.url, contexts);
    await seedSpace(page, {
      globes: [globe('g', 'Garden', 0.3, 0.6, ['e1'])],
      records: { e1: { headline: 'Compost' } },
    });
    await page.locator('[data-drop-globe="g"]').waitFor({ state: 'attached', ...DEADLINE });
    expect(await counter(page).count()).toBe(0);
    // Opened from a search thumbnail.
    await page.keyboard.press('Control+f');
    await page.getByPlaceholder('Search globes, cards, tags, anything.').fill('compost');
    await page.locator('.lum-search-thumb[data-card="e1"]').click();
    await page.getByRole('dialog', { name: 'Card' }).waitFor(DEADLINE);
    await page.getByRole('button', { name: 'Flip to back' }).click();
    await page.getByRole('button', { name: 'Alert', exact: true }).click();
    await page.getByLabel('Alert date').fill('2020-03-04');
    await expect.poll(async () => (await storedRecord(page, 'e1'))?.alertKind, DEADLINE).toBe('alert');
    await page.keyboard.press('Escape');
    await expect.poll(async () => (await storedState(page)).openedCardId, DEADLINE).toBeNull();
    await page.getByTitle('Close search (Esc)').click();
    await expect.poll(() => globeState(page, 'g'), DEADLINE).toBe('alert');
    expect(await counter(page).textContent()).toBe('1 alert');
  });

  it('⌘8 turns every due alert off without opening the tray', async () => {
    const page = await openShell(browser, dev.url, contexts);
    await seedSpace(page, {
      globes: [globe('a', 'A', 0.3, 0.4, ['a1']), globe('b', 'B', 0.7, 0.4, ['b1', 'b2'])],
      records: {
        a1: { headline: 'One', alertAt: PAST, alertKind: 'alert' },
        b1: { headline: 'Two', alertAt: PAST, alertKind: 'highlight' },
        b2: { headline: 'Three', alertAt: FUTURE, alertKind: 'highlight' },
      },
    });
    await expect.poll(() => counter(page).textContent(), DEADLINE).toBe('1 alert1 highlight');
    await page.locator('.lum-canvas').click({ position: { x: 5, y: 300 } });
    await page.keyboard.press('Control+8');
    await expect.poll(() => counter(page).count(), DEADLINE).toBe(0);
    expect(await tray(page).count()).toBe(0);
    expect(await globeState(page, 'a')).toBe('none');
    expect(await globeState(page, 'b')).toBe('none');
    await expect.poll(async () => (await storedRecord(page, 'b1'))?.alertKind ?? null, DEADLINE).toBeNull();
    expect(await storedRecord(page, 'a1')).toEqual({ headline: 'One', updatedAt: expect.any(Number) });
    expect(await storedRecord(page, 'b2')).toEqual({ headline: 'Three', alertAt: FUTURE, alertKind: 'highlight' });
  });
});

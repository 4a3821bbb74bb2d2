import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';

// The main document's start-up with the shell mounted on it.
const SHELL_PAGE = '/e2e/pages/shell.html';
const DEADLINE = { timeout: 20_000 };

checkPageErrorsPerTest();

describe('main window shell', () => {
  const suite = browserSuite();

  /** A fresh installation whose terms are already accepted, booted into the shell. */
  async function openShell(query = ''): Promise<Page> {
    const context = await suite.context();
    await acceptTermsBeforeBoot(context);
    const page = await context.newPage();
    page.on('dialog', (d) => void d.accept());
    await page.goto(suite.url + SHELL_PAGE + query);
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  const pillStatus = (page: Page) => page.locator('.lum-pill-status');

  /** Gallery globes are drawn on a shared surface: press where the first one's orb lies. */
  async function clickFirstGlobe(page: Page): Promise<void> {
    const orb = page.locator('[data-drop-globe]').first();
    await orb.waitFor({ state: 'attached', ...DEADLINE });
    const r = await orb.evaluate((el) => {
      const b = el.getBoundingClientRect();
      return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
    });
    await page.mouse.click(r.x, r.y);
  }

  /** The stored app state's opened card, once the autosave has written it. */
  const storedOpenedCard = (page: Page) =>
    page.evaluate(() => (JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { openedCardId?: string | null }).openedCardId ?? null);

  it('keeps paper mode across a reload', async () => {
    const page = await openShell();
    expect(await page.getAttribute('html', 'data-mode')).toBe('space');
    await page.getByRole('button', { name: 'PAPER' }).click();
    expect(await page.getAttribute('html', 'data-mode')).toBe('paper');

    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
    expect(await page.getAttribute('html', 'data-mode')).toBe('paper');
    expect(await page.getByRole('button', { name: 'PAPER' }).getAttribute('aria-pressed')).toBe('true');
    const background = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--lum-canvas').trim());
    expect(background.toLowerCase()).toBe('#ffffff');
  });

  it('saves at once on ⌘S and says so in the pill', async () => {
    const page = await openShell();
    expect(await pillStatus(page).count()).toBe(0);
    await page.keyboard.press('Control+s');
    await expect.poll(() => pillStatus(page).textContent(), DEADLINE).toBe('✓ Saved just now');
  });

  it('⌘S saves while a globe title is being typed', async () => {
    const page = await openShell();
    await clickFirstGlobe(page);
    await page.locator('.lum-title.is-editable').first().click();
    const field = page.getByRole('textbox', { name: 'Title' });
    await field.fill('Plans');
    // Only a full save refreshes the registry mirror (the lightweight save does not).
    const registry = () => page.evaluate(() => localStorage.getItem('lum-universe-registry'));
    const before = await registry();
    await page.keyboard.press('Control+s');
    await expect.poll(registry, DEADLINE).not.toBe(before);
    expect(await field.evaluate((el) => el === document.activeElement)).toBe(true);
  });

  it('opening a card with no editor on screen leaves undo on', async () => {
    const page = await openShell('?noeditor');
    const undo = page.getByRole('button', { name: 'Undo' });
    await page.keyboard.press('Control+g');
    await expect.poll(() => undo.isEnabled(), DEADLINE).toBe(true);
    await page.keyboard.press('Control+k');
    await expect.poll(() => storedOpenedCard(page), DEADLINE).not.toBeNull();
    expect(await undo.isEnabled()).toBe(true);
  });

  it('the dock’s globe + button makes a globe', async () => {
    const page = await openShell();
    await page.locator('[data-drop-globe]').first().waitFor({ state: 'attached', ...DEADLINE });
    const globes = () => page.evaluate(() => (JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { globes?: unknown[] }).globes?.length ?? 0);
    const before = await globes();
    await page.getByRole('button', { name: 'globe +' }).click();
    await expect.poll(globes, DEADLINE).toBe(before + 1);
  });

  it.each(['Globe Grid', 'Mind Map Grid'])('View → %s shows the grid and closes the menu', async (entry) => {
    const page = await openShell('?grids');
    await page.getByRole('button', { name: 'View' }).click();
    await page.getByRole('menuitem', { name: entry }).click();
    await page.getByRole('region', { name: entry }).waitFor(DEADLINE);
    expect(await page.getByRole('menu').count()).toBe(0);
  });

  it('closes the open card on Escape but leaves the Create palette', async () => {
    const page = await openShell();
    await page.keyboard.press('Control+;');
    const palette = page.getByRole('toolbar', { name: 'Create palette' });
    await palette.waitFor(DEADLINE);

    await page.keyboard.press('Control+k');
    await expect.poll(() => storedOpenedCard(page), DEADLINE).not.toBeNull();

    await page.keyboard.press('Escape');
    await expect.poll(() => storedOpenedCard(page), DEADLINE).toBeNull();
    expect(await palette.isVisible()).toBe(true);

    // With nothing holding it open, the next Escape closes the palette too.
    await page.getByRole('button', { name: 'Help' }).click();
    await page.getByRole('menuitem', { name: 'Keyboard Shortcuts' }).click();
    await page.getByRole('dialog', { name: 'Keyboard Shortcuts' }).waitFor(DEADLINE);
    await page.keyboard.press('Escape');
    expect(await page.getByRole('dialog', { name: 'Keyboard Shortcuts' }).count()).toBe(0);
    expect(await palette.count()).toBe(0);
  });

  it('marks the Starter Tour finished in the Tours menu', async () => {
    const page = await openShell();
    await page.getByRole('button', { name: 'Tours' }).click();
    await page.getByRole('menuitem', { name: 'Starter Tour' }).click();
    const tour = page.getByRole('dialog', { name: 'Starter Tour' });
    await tour.waitFor(DEADLINE);
    for (let step = 1; step < 10; step++) await page.keyboard.press('ArrowRight');
    await tour.getByRole('button', { name: 'Done' }).click();
    expect(await tour.count()).toBe(0);

    await page.getByRole('button', { name: 'Tours' }).click();
    expect((await page.getByRole('menuitem', { name: /Starter Tour/ }).textContent())?.trim()).toBe('Starter Tour ✓');
    expect((await page.getByRole('menuitem', { name: /Cards Tour/ }).textContent())?.trim()).toBe('Cards Tour');
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('lum-tours-done') ?? '{}'))).toEqual({ starter: true });
  });

  it('warns when the autosave fails for a full store, and the next lightweight save shows the failure', async () => {
    const page = await openShell();
    await page.evaluate(() => {
      // Fill the key-value store to its quota with keys the app never packs.
      let n = 0;
      for (let size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
        const chunk = 'x'.repeat(size);
        for (;;) {
          try {
            localStorage.setItem(`test-fill-${n++}`, chunk);
          } catch {
            break;
          }
        }
      }
    });
    await page.keyboard.press('Control+g');
    await page.getByRole('alert').filter({ hasText: 'Storage is full.' }).waitFor(DEADLINE);
    await expect.poll(() => pillStatus(page).textContent(), DEADLINE).toBe('⚠ Save failed — storage full?');
  });
});

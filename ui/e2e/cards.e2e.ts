import { readFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';
import type { CardsPage } from './pages/cards';
import { storedRecord, type Meta } from './seedSpace';

declare const cardsPage: CardsPage;

const CARDS_PAGE = '/e2e/pages/cards.html';
const DEADLINE = { timeout: 30_000 };

/** Puts records straight into the database and tray cards into the stored app state; a reload shows them. */
async function seed(page: Page, records: Record<string, Meta>): Promise<void> {
  await page.evaluate(async (recs) => {
    const conn = await new Promise<IDBDatabase>((resolve, reject) => {
      const req = indexedDB.open('lum-cardtext');
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const tx = conn.transaction('cardText', 'readwrite');
    for (const [id, rec] of Object.entries(recs)) tx.objectStore('cardText').put(rec, id);
    await new Promise((resolve) => (tx.oncomplete = resolve));
    conn.close();
    const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { orphanCardIds: string[] };
    state.orphanCardIds = [...state.orphanCardIds, ...Object.keys(recs)];
    localStorage.setItem('lum-app-state', JSON.stringify(state));
  }, records);
}

const appState = (page: Page) =>
  page.evaluate(
    () =>
      JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as {
        openedCardId: string | null;
        orphanCardIds: string[];
        globes: { id: string; cardIds: string[] }[];
      },
  );

checkPageErrorsPerTest();

describe('cards in the browser', () => {
  const suite = browserSuite();

  async function freshContext(): Promise<BrowserContext> {
    const context = await suite.context({ viewport: { width: 1280, height: 820 }, acceptDownloads: true });
    await acceptTermsBeforeBoot(context);
    // Nothing leaves the machine, links included.
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
    return context;
  }

  async function openApp(context?: BrowserContext): Promise<Page> {
    const page = await (context ?? (await freshContext())).newPage();
    page.on('dialog', (d) => void d.accept());
    await page.goto(suite.url + CARDS_PAGE);
    await page.locator('.lum-header').waitFor(DEADLINE);
    return page;
  }

  const overlay = (page: Page) => page.getByRole('dialog', { name: 'Card' });
  const writing = (page: Page) => page.getByRole('textbox', { name: 'Card text' });

  /** ⌘K: a new tray card opens with its title focused; answers its id. */
  async function newCard(page: Page): Promise<string> {
    await page.keyboard.press('Control+k');
    await overlay(page).waitFor(DEADLINE);
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label')), DEADLINE).toBe('Headline');
    await expect.poll(async () => (await appState(page)).openedCardId, DEADLINE).not.toBeNull();
    return (await appState(page)).openedCardId as string;
  }

  async function reopen(page: Page, cardId: string): Promise<void> {
    await page.locator(`[data-tray-card="${cardId}"]`).click();
    await overlay(page).waitFor(DEADLINE);
  }

  it('stores typing, bold, a list and a link as the engine wrote them; undo waits while the card is shown', async () => {
    const page = await openApp();
    const id = await newCard(page);
    expect(await page.getByRole('button', { name: 'Undo' }).isDisabled()).toBe(true);

    await page.keyboard.type('Plan');
    const placeholder = () => writing(page).evaluate((el) => getComputedStyle(el, '::before').content);
    expect(await placeholder()).toBe('"Notes, bullets, observations…"');
    await writing(page).click();
    await page.keyboard.type('Hello ');
    expect(await placeholder()).toBe('none');
    await page.keyboard.press('Control+b');
    await page.keyboard.type('world');
    await page.keyboard.press('Control+b');
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: 'Bullet list' }).click();
    await page.keyboard.type('item one ');
    await page.getByRole('button', { name: 'Link' }).click();
    await page.getByRole('textbox', { name: 'Link address' }).fill('example.com/a');
    await page.keyboard.press('Enter');

    await expect.poll(async () => (await storedRecord(page, id))?.textHtml ?? '', DEADLINE).toContain('example.com/a</a>');
    const rec = (await storedRecord(page, id)) as Meta;
    expect(rec.headline).toBe('Plan');
    expect(rec.textHtml).toMatch(/Hello <b>world<\/b>/);
    expect(rec.textHtml).toMatch(/<ul><li>item one/);
    expect(rec.textHtml).toContain('<a href="https://example.com/a" target="_blank" rel="noopener">example.com/a</a>');
    expect(rec.createdAt).toEqual(expect.any(Number));

    // The link opens outside the app, never in this window.
    const [request] = await Promise.all([
      page.context().waitForEvent('request', (r) => !r.url().startsWith(suite.url)),
      writing(page).locator('a').click(),
    ]);
    expect(request.url()).toBe('https://example.com/a');
    expect(request.isNavigationRequest()).toBe(true);
    expect(page.url()).toContain(CARDS_PAGE);

    await page.keyboard.press('Escape');
    await overlay(page).waitFor({ state: 'detached', ...DEADLINE });
    expect(await page.getByRole('button', { name: 'Undo' }).isDisabled()).toBe(false);
  });

  it('"Draft in new window" right after typing loses nothing, and the drafted text comes back', async () => {
    const page = await openApp();
    const id = await newCard(page);
    await page.keyboard.type('Draft me');
    await writing(page).click();
    await page.keyboard.type('typed right before');
    const [draft] = await Promise.all([
      page.context().waitForEvent('page'),
      page.getByRole('button', { name: 'Draft in new window' }).click(),
    ]);
    await overlay(page).waitFor({ state: 'detached', ...DEADLINE });

    await writing(draft).waitFor(DEADLINE);
    expect(new URL(draft.url()).searchParams.get('card')).toBe(id);
    expect(await draft.getByRole('textbox', { name: 'Headline' }).inputValue()).toBe('Draft me');
    expect(await writing(draft).textContent()).toBe('typed right before');
    expect(await draft.getByRole('button', { name: 'Add to Globe' }).count()).toBe(0);
    expect(await draft.getByRole('button', { name: 'Draft in new window' }).count()).toBe(0);
    await expect.poll(() => draft.locator('.lum-drafting-target strong').textContent(), DEADLINE).toBe('First Contact');

    await writing(draft).click();
    await draft.keyboard.press('End');
    await draft.keyboard.type(' and more');
    await Promise.all([draft.waitForEvent('close'), draft.getByRole('button', { name: 'Save this card and close the window' }).click()]);
    expect((await storedRecord(page, id))?.textHtml).toBe('typed right before and more');

    await page.bringToFront();
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await expect.poll(async () => (await appState(page)).orphanCardIds, DEADLINE).toContain(id);
    await reopen(page, id);
    await expect.poll(() => writing(page).textContent(), DEADLINE).toBe('typed right before and more');
  });

  it('a tray card edited just before the window regains focus keeps the edit', async () => {
    const page = await openApp();
    const id = await newCard(page);
    await page.keyboard.type('first');
    await expect.poll(async () => (await storedRecord(page, id))?.headline, DEADLINE).toBe('first');

    await page.keyboard.press('Control+a');
    await page.keyboard.type('second');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.keyboard.press('Escape');
    await overlay(page).waitFor({ state: 'detached', ...DEADLINE });
    await expect.poll(async () => (await storedRecord(page, id))?.headline, DEADLINE).toBe('second');
    await reopen(page, id);
    expect(await page.getByRole('textbox', { name: 'Headline' }).inputValue()).toBe('second');
  });

  it('an alert without a time stores nothing; a date fills in 09:00; stored minutes show rounded', async () => {
    const page = await openApp();
    const id = await newCard(page);
    await page.getByRole('button', { name: 'Flip to back' }).click();
    await page.getByRole('button', { name: 'Alert', exact: true }).click();
    await page.getByText('Pick both a date AND a time — alert is inactive until both are set.').waitFor(DEADLINE);
    await expect.poll(async () => (await storedRecord(page, id)) !== null, DEADLINE).toBe(true);
    await page.waitForTimeout(800);
    const before = (await storedRecord(page, id)) as Meta;
    expect('alertAt' in before || 'alertKind' in before).toBe(false);

    await page.getByLabel('Alert date').fill('2030-03-04');
    const expected = await page.evaluate(() => new Date(2030, 2, 4, 9, 0).toISOString());
    await expect.poll(async () => (await storedRecord(page, id))?.alertAt, DEADLINE).toBe(expected);
    expect((await storedRecord(page, id))?.alertKind).toBe('alert');
    const selectors = async () =>
      Promise.all(['Alert hour', 'Alert minute', 'Alert AM or PM'].map((l) => page.getByLabel(l).inputValue()));
    expect(await selectors()).toEqual(['9', '0', 'AM']);
    expect(await page.getByText('Pick both a date AND a time').count()).toBe(0);

    const at = await page.evaluate(() => new Date(2030, 0, 2, 0, 58).toISOString());
    await page.keyboard.press('Escape');
    await expect.poll(async () => (await appState(page)).openedCardId, DEADLINE).toBeNull();
    await seed(page, { 'alert-58': { headline: 'Late', alertAt: at, alertKind: 'highlight' } });
    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
    await reopen(page, 'alert-58');
    await page.getByRole('button', { name: 'Flip to back' }).click();
    expect(await selectors()).toEqual(['12', '55', 'AM']);
    expect(await page.getByLabel('Alert date').inputValue()).toBe('2030-01-02');
    expect(await page.getByRole('button', { name: 'Highlight' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('hostile card text runs nothing, in the overlay and in a drafting window', async () => {
    const context = await freshContext();
    const page = await openApp(context);
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await seed(page, {
      evil: {
        headline: 'Evil',
        textHtml:
          '<p>visible</p><img src="x" onerror="window.__pwned=1"><a href="javascript:window.__pwned=2">js link</a>' +
          '<script>window.__pwned=3</script><svg><script>window.__pwned=4</script></svg><p onclick="window.__pwned=5">click</p>',
      },
    });
    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
    await reopen(page, 'evil');
    await expect.poll(() => writing(page).textContent(), DEADLINE).toContain('visible');
    await writing(page).getByText('js link').click();
    await writing(page).getByText('click').click();

    const draft = await context.newPage();
    await draft.goto(suite.url + '/?draft=1&card=evil');
    await writing(draft).waitFor(DEADLINE);
    await writing(draft).getByText('js link').click();

    for (const p of [page, draft]) {
      await p.waitForTimeout(200);
      expect(await p.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
      expect(await writing(p).locator('img, script, svg, [onclick], [onerror]').count()).toBe(0);
      expect(await writing(p).locator('a').getAttribute('href')).toBeNull();
    }
    expect(errors).toEqual([]);
  });

  it('previous and next walk a globe’s cards', async () => {
    const page = await openApp();
    const globe = (await appState(page)).globes.find((g) => g.cardIds.length >= 3);
    if (!globe) throw new Error('the starter universe has no globe of three cards');
    const ids = globe.cardIds;
    await page.evaluate(
      ([g, c]) => sessionStorage.setItem('lum-index-jump', JSON.stringify({ globeId: g, cardId: c })),
      [globe.id, ids[0]] as const,
    );
    await page.reload();
    await overlay(page).waitFor(DEADLINE);
    const badge = page.getByLabel('Card position');
    expect(await badge.textContent()).toBe(`1/${ids.length}`);
    expect(await page.getByRole('button', { name: 'Previous card' }).count()).toBe(0);

    await page.keyboard.press('ArrowRight');
    await expect.poll(() => badge.textContent(), DEADLINE).toBe(`2/${ids.length}`);
    expect(await page.locator('.lum-card').getAttribute('data-card-id')).toBe(ids[1]);
    await page.getByRole('button', { name: 'Previous card' }).click();
    await expect.poll(() => badge.textContent(), DEADLINE).toBe(`1/${ids.length}`);
    for (let i = 1; i < ids.length; i++) await page.getByRole('button', { name: 'Next card' }).click();
    await expect.poll(() => page.locator('.lum-card').getAttribute('data-card-id'), DEADLINE).toBe(ids[ids.length - 1]);
    expect(await page.getByRole('button', { name: 'Next card' }).count()).toBe(0);
  });

  it('a card survives a reload and a .verse round trip', async () => {
    const page = await openApp();
    const id = await newCard(page);
    await page.keyboard.type('Keeper');
    await writing(page).click();
    await page.keyboard.type('kept words');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+s');
    await expect.poll(() => page.locator('.lum-pill-status').textContent(), DEADLINE).toBe('✓ Saved just now');

    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
    await reopen(page, id);
    expect(await page.getByRole('textbox', { name: 'Headline' }).inputValue()).toBe('Keeper');
    expect(await writing(page).textContent()).toBe('kept words');
    // Typing straight into a reload keeps the words too.
    await writing(page).click();
    await page.keyboard.press('End');
    await page.keyboard.type(' and these');
    await page.reload();
    await page.locator('.lum-header').waitFor(DEADLINE);
    await reopen(page, id);
    expect(await writing(page).textContent()).toBe('kept words and these');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+s');
    await expect.poll(() => page.locator('.lum-pill-status').textContent(), DEADLINE).toBe('✓ Saved just now');

    const universeId = (await page.evaluate(() => cardsPage.activeId())) as string;
    const [download] = await Promise.all([page.waitForEvent('download'), page.evaluate((u) => cardsPage.saveToFile(u), universeId)]);
    const text = await readFile((await download.path()) as string, 'utf8');

    const other = await openApp();
    await Promise.all([other.waitForEvent('load'), other.evaluate(([t]) => void cardsPage.openFile(t, 'Keeper.verse'), [text] as const)]);
    await other.locator('.lum-header').waitFor(DEADLINE);
    await reopen(other, id);
    expect(await other.getByRole('textbox', { name: 'Headline' }).inputValue()).toBe('Keeper');
    expect(await writing(other).textContent()).toBe('kept words and these');
  });
});

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { acceptTermsBeforeBoot, browserSuite, checkPageErrorsPerTest } from './harness';
import { TOURS } from '../src/space/shell/tours/tours';

// The tour player in the built app: every step that has a picture shows it,
// the others none, and the bubble fits the smallest window.
const DEADLINE = { timeout: 30_000 };
const SMALLEST = { width: 980, height: 640 };

checkPageErrorsPerTest();

describe('tour pictures in the player', () => {
  const suite = browserSuite({ server: 'static' });

  async function openMain(mode: 'space' | 'paper'): Promise<Page> {
    const context = await suite.context({ viewport: SMALLEST });
    await acceptTermsBeforeBoot(context);
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
    const page = await context.newPage();
    await page.goto(`${suite.url}/`);
    await page.locator('.lum-header').waitFor(DEADLINE);
    await page.getByRole('button', { name: mode.toUpperCase() }).click();
    return page;
  }

  it.each(['space', 'paper'] as const)('every step of the four tours with a picture shows it, loaded (%s)', async (mode) => {
    const page = await openMain(mode);
    const sources = new Set<string>();
    for (const tour of TOURS) {
      await page.getByRole('button', { name: 'Tours' }).click();
      await page.getByRole('menuitem', { name: tour.label }).click();
      const player = page.getByRole('dialog', { name: tour.label });
      await player.waitFor(DEADLINE);
      for (const [i, step] of tour.steps.entries()) {
        await player.locator('.lum-tour-title', { hasText: step.title }).waitFor(DEADLINE);
        const picture = player.locator('img.lum-tour-picture');
        if (step.picture === undefined) {
          expect(await picture.count(), `${tour.id} step ${i + 1} has no picture`).toBe(0);
        } else {
          expect(await picture.getAttribute('alt'), `${tour.id} step ${i + 1}`).toBe(step.title);
          expect(await picture.getAttribute('data-step')).toBe(step.id);
          await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth), DEADLINE).toBeGreaterThan(0);
          sources.add((await picture.getAttribute('src')) as string);
        }

        // The bubble, picture included, stays inside the smallest window.
        const bubble = await player.locator('.lum-tour-bubble').boundingBox();
        expect(bubble).not.toBeNull();
        expect(bubble!.x).toBeGreaterThanOrEqual(0);
        expect(bubble!.y).toBeGreaterThanOrEqual(0);
        expect(bubble!.x + bubble!.width).toBeLessThanOrEqual(SMALLEST.width);
        expect(bubble!.y + bubble!.height, `${tour.id} step ${i + 1} overflows`).toBeLessThanOrEqual(SMALLEST.height);
        await player.getByRole('button', { name: i === tour.steps.length - 1 ? 'Done' : 'Next' }).click();
      }
      expect(await player.count()).toBe(0);
    }
    // Steps about different views show different pictures.
    expect(sources.size).toBeGreaterThan(20);
  });

  it('shows the other theme’s picture after the theme changes', async () => {
    const page = await openMain('space');
    const source = async (): Promise<string | null> => {
      await page.getByRole('button', { name: 'Tours' }).click();
      await page.getByRole('menuitem', { name: 'Starter Tour' }).click();
      const src = await page.locator('img.lum-tour-picture').getAttribute('src');
      await page.getByRole('button', { name: 'Leave the tour' }).click();
      return src;
    };
    const dark = await source();
    await page.getByRole('button', { name: 'PAPER' }).click();
    const light = await source();
    expect(dark).not.toBeNull();
    expect(light).not.toBeNull();
    expect(light).not.toBe(dark);
  });
});

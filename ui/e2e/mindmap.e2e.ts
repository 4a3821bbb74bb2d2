import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { launchBrowser, startStaticServer, type RunningServer } from './harness';

// The mind map board in its own page, alone and beside the main window.
const DEADLINE = { timeout: 30_000 };

interface BoardHandle {
  stage: {
    view: { pickables: { kind: string; slotId: string; nodeId: string | null }[] } | null;
    renderer: { info: { memory: { geometries: number; textures: number } } };
  };
  tree(): { nodes: Record<string, { label: string; level: number; parent: string | null }> };
  currentId(): string;
  rebuild(): void;
}
declare global {
  interface Window {
    __mindmapBoard?: BoardHandle;
  }
}

describe('mind map board', () => {
  let browser: Browser;
  let server: RunningServer;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    server = await startStaticServer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    for (const c of contexts) await c.close();
    await browser?.close();
    await server?.close();
  });

  async function newContext(): Promise<BrowserContext> {
    const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    contexts.push(context);
    await context.addInitScript(() => {
      if (localStorage.getItem('lum-terms-acceptance') === null) {
        localStorage.setItem('lum-terms-acceptance', JSON.stringify({ version: 1, acceptedAt: new Date().toISOString() }));
      }
    });
    return context;
  }

  const ready = (page: Page) => page.waitForFunction(() => window.__mindmapBoard !== undefined, undefined, DEADLINE);

  /** Clicks the "+" marker or anchor of a slot of the current view, where the camera shows it. */
  async function clickSlot(page: Page, slotId: string): Promise<void> {
    await page.waitForTimeout(700); // the camera settles after a rebuild
    const point = await page.evaluate((id) => {
      const board = window.__mindmapBoard as unknown as {
        stage: { view: { pickables: { slotId: string; kind: string; position: { clone(): { project(c: unknown): { x: number; y: number } } } }[] }; camera: unknown };
      };
      const p = board.stage.view.pickables.find((x) => x.slotId === id && x.kind !== 'orb');
      if (!p) return null;
      const v = p.position.clone().project(board.stage.camera);
      return { x: ((v.x + 1) / 2) * window.innerWidth, y: ((1 - v.y) / 2) * window.innerHeight };
    }, slotId);
    if (!point) throw new Error(`slot ${slotId} is not shown`);
    await page.mouse.click(point.x, point.y);
  }

  it('a new map shows the core and 90 markers, and a Tab chain stops at level 3', async () => {
    const context = await newContext();
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`${server.url}/mindmap/board2.html?lu=1&mapkey=map:e2e1&cb=1`);
    await ready(page);
    expect(await page.evaluate(() => window.__mindmapBoard!.stage.view!.pickables.filter((p) => p.kind === 'empty').length)).toBe(90);
    expect(await page.locator('.mm-core').textContent()).toBe('Core Topic');

    await clickSlot(page, 'R1_+X');
    const input = page.locator('input.mm-input');
    await input.waitFor(DEADLINE);
    for (const text of ['One', 'Two', 'Three']) {
      await page.locator('input.mm-input').fill(text);
      await page.keyboard.press('Tab');
    }
    const levels = await page.evaluate(() => {
      const t = window.__mindmapBoard!.tree();
      return Object.fromEntries(Object.values(t.nodes).map((n) => [n.label, n.level]));
    });
    expect(levels).toEqual({ 'Core Topic': 0, One: 1, Two: 2, Three: 3 });
    // Tab on level 3 acted like Enter: no input, the view stays on level 2.
    expect(await page.locator('input.mm-input').count()).toBe(0);
    expect(await page.evaluate(() => window.__mindmapBoard!.tree().nodes[window.__mindmapBoard!.currentId()].label)).toBe('Two');
    expect(await page.locator('.mm-crumbs').textContent()).toBe('Core Topic›One›Two');
    expect(errors).toEqual([]);
    await context.close();
  });

  it('rebuilding the scene a hundred times leaves graphics memory flat', async () => {
    const context = await newContext();
    const page = await context.newPage();
    await page.goto(`${server.url}/mindmap/board2.html?lu=1&mapkey=map:e2e2&cb=2`);
    await ready(page);
    const memory = () => page.evaluate(() => ({ ...window.__mindmapBoard!.stage.renderer.info.memory }));
    await page.evaluate(() => window.__mindmapBoard!.rebuild());
    await page.waitForTimeout(300);
    const before = await memory();
    // Each rebuild is drawn once, so its objects reach the graphics memory.
    await page.evaluate(() => {
      const board = window.__mindmapBoard as unknown as BoardHandle & { stage: { renderer: { render(s: unknown, c: unknown): void }; scene: unknown; camera: unknown } };
      for (let i = 0; i < 100; i++) {
        board.rebuild();
        board.stage.renderer.render(board.stage.scene, board.stage.camera);
      }
    });
    await page.waitForTimeout(300);
    expect(await memory()).toEqual(before);
    await context.close();
  });

  it('a board at rest draws nothing; turning the camera or rebuilding draws again', async () => {
    const context = await newContext();
    const page = await context.newPage();
    await page.goto(`${server.url}/mindmap/board2.html?lu=1&mapkey=map:e2e5&cb=5`);
    await ready(page);
    const drawn = () =>
      page.evaluate(() => (window.__mindmapBoard as unknown as { stage: { renderer: { info: { render: { frame: number } } } } }).stage.renderer.info.render.frame);
    const orbit = (on: boolean) =>
      page.evaluate((v) => {
        (window.__mindmapBoard as unknown as { stage: { controls: { autoRotate: boolean } } }).stage.controls.autoRotate = v;
      }, on);
    await page.waitForTimeout(1500); // the opening flight and damping end
    const rest = await drawn();
    await page.waitForTimeout(600);
    expect(await drawn()).toBe(rest);

    await orbit(true);
    await page.waitForTimeout(600);
    await orbit(false);
    const turned = await drawn();
    expect(turned).toBeGreaterThan(rest + 2);
    await page.waitForTimeout(1500);
    const settled = await drawn();
    await page.evaluate(() => window.__mindmapBoard!.rebuild());
    await page.waitForTimeout(300);
    expect(await drawn()).toBeGreaterThan(settled);
    await context.close();
  });

  it('a preview orb is picked within its own radius and nowhere else', async () => {
    const context = await newContext();
    const nodes = {
      core: { id: 'core', parentId: null, level: 0, label: 'Core', slot: null },
      a: { id: 'a', parentId: 'core', level: 1, label: 'A', slot: 'R1_+X' },
      b: { id: 'b', parentId: 'a', level: 2, label: 'B', slot: 'R1_+Y' },
      c: { id: 'c', parentId: 'b', level: 3, label: 'C', slot: 'R1_-Z' },
    };
    const state = { globes: [], icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [], focusedGlobeId: null, focusedCubeId: null, openedCardId: null, mindMaps: { 'map:orbs': { id: 'map:orbs', rootId: 'core', nodes } } };
    await context.addInitScript((text) => localStorage.setItem('lum-app-state', text), JSON.stringify(state));
    const page = await context.newPage();
    await page.goto(`${server.url}/mindmap/board2.html?lu=1&mapkey=map:orbs&cb=4`);
    await ready(page);
    await page.waitForTimeout(700);
    const picked = await page.evaluate(() => {
      const board = window.__mindmapBoard as unknown as {
        stage: {
          view: { pickables: { nodeId: string | null; kind: string; position: { clone(): { project(c: unknown): { x: number; y: number } } } }[] };
          camera: unknown;
          pick(x: number, y: number, hidden: boolean): { nodeId: string | null } | null;
        };
      };
      const { stage } = board;
      return stage.view.pickables
        .filter((p) => p.kind === 'orb')
        .map((p) => {
          const v = p.position.clone().project(stage.camera);
          const x = ((v.x + 1) / 2) * window.innerWidth;
          const y = ((1 - v.y) / 2) * window.innerHeight;
          // Orbs here are well under 20 pixels across.
          return [p.nodeId, stage.pick(x, y, true)?.nodeId ?? null, stage.pick(x + 30, y + 30, true)?.nodeId ?? null];
        });
    });
    expect(picked.map(([id, at]) => [id, at])).toEqual([
      ['b', 'b'],
      ['c', 'c'],
    ]);
    for (const [id, , beside] of picked) expect(beside).not.toBe(id);
    await context.close();
  });

  it('a topic edited on the board shows in the main window’s index', async () => {
    const context = await newContext();
    const main = await context.newPage();
    main.on('dialog', (d) => void d.accept());
    await main.goto(server.url + '/');
    await main.locator('.lum-header').waitFor({ timeout: 60_000 });
    await main.getByRole('button', { name: 'Mind Map', exact: true }).click();
    await main.getByRole('menuitem', { name: 'Mind Map Grid' }).click();
    await main.getByRole('heading', { name: 'MIND MAPS' }).waitFor(DEADLINE);

    const opened = context.waitForEvent('page');
    await main.getByRole('button', { name: '+ New mind map' }).click();
    const board = await opened;
    await ready(board);
    expect(new URL(board.url()).searchParams.get('lu')).toBe('1');

    await clickSlot(board, 'R1_+Y');
    await board.locator('input.mm-input').fill('Packing');
    await board.keyboard.press('Enter');
    await board.locator('.mm-core').click();
    await board.locator('textarea.mm-core-edit').fill('Trip');
    await board.keyboard.press('Control+Enter');
    await board.locator('.mm-badge', { hasText: 'Trip — Saved just now' }).waitFor(DEADLINE);

    const row = main.locator('.lum-mm-row', { hasText: 'Trip' });
    await row.waitFor(DEADLINE);
    expect(await row.locator('.lum-mm-nodes').textContent()).toBe('2 nodes');
    await main.waitForTimeout(600);
    const stored = await main.evaluate(() => {
      const state = JSON.parse(localStorage.getItem('lum-app-state') ?? '{}') as { mindMaps?: Record<string, { nodes: Record<string, { label: string; slot: string | null }> }> };
      return Object.values(state.mindMaps ?? {}).flatMap((m) => Object.values(m.nodes).map((n) => `${n.label}@${n.slot}`)).sort();
    });
    expect(stored).toEqual(['Packing@R1_+Y', 'Trip@null']);
  });
});

// The extra windows in the real host (WebKitGTK): each opens from the main
// window as a host window of its own, and what happens there reaches the main
// window. One host serves every step; WebDriver switches between the windows.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { spawn, type ChildProcess, execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { WebDriver } from 'selenium-webdriver';
import { REPO, js, realInput, startDriver, until, windowPixels, type Driver, type Point, type RealInput } from './host';

interface StoredState {
  openedCardId: string | null;
  orphanCardIds: string[];
  mindMaps?: Record<string, { nodes: Record<string, { label: string; slot: string | null }> }>;
}

const DRAFT_TITLE = 'Lumora — Draft';
const BOARD_TITLE = 'Mind Map — Quillfern';

const storedState = (w: WebDriver) => js<StoredState>(w, `return JSON.parse(localStorage.getItem('lum-app-state') ?? 'null')`);

/** One card's record as the card text database holds it. */
async function storedCard(w: WebDriver, id: string): Promise<{ headline?: string; textHtml?: string } | null> {
  return (await w.executeAsyncScript(
    `const [id, done] = arguments;
     const req = indexedDB.open('lum-cardtext');
     req.onerror = () => done(null);
     req.onsuccess = () => {
       const conn = req.result;
       const get = conn.transaction('cardText', 'readonly').objectStore('cardText').get(id);
       get.onsuccess = () => { conn.close(); done(get.result ?? null); };
       get.onerror = () => { conn.close(); done(null); };
     };`,
    id,
  )) as { headline?: string; textHtml?: string } | null;
}

/** The centre of the first element matching `selector` (and showing `text`, when given), in page coordinates. */
async function centre(w: WebDriver, selector: string, text?: string): Promise<Point> {
  return until(`${selector}${text ? ` "${text}"` : ''} on screen`, () =>
    js<Point | null>(
      w,
      `const text = ${JSON.stringify(text ?? null)};
       const e = [...document.querySelectorAll(${JSON.stringify(selector)})].find((x) => text === null || x.textContent.trim() === text);
       if (!e) return null;
       e.scrollIntoView({ block: 'nearest' });
       const r = e.getBoundingClientRect();
       return r.width > 0 && r.height > 0 ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;`,
    ),
  );
}

/**
 * Clicks `selector` until it has the keyboard: the first click on a window
 * that just opened may only bring the window forward.
 */
async function focusOn(w: WebDriver, pen: RealInput, selector: string): Promise<void> {
  await until(`${selector} to take the keys`, async () => {
    await pen.click(await centre(w, selector));
    return js<boolean>(w, `return !!document.activeElement?.closest(${JSON.stringify(selector)})`);
  });
}

/** Waits for a window the driver did not list before, and switches to it. */
async function switchToNew(w: WebDriver, before: string[]): Promise<string> {
  const handle = await until('a new window', async () => (await w.getAllWindowHandles()).find((h) => !before.includes(h)), 60_000);
  await w.switchTo().window(handle);
  return handle;
}

async function waitClosed(w: WebDriver, handle: string): Promise<void> {
  await until('the window to close', async () => !(await w.getAllWindowHandles()).includes(handle));
}

const cardText = (w: WebDriver) => js<string | null>(w, `return document.querySelector('[aria-label="Card text"]')?.textContent ?? null`);

/** A test certificate for 127.0.0.1 and a small HTTPS server serving `files` under /files/. */
async function startFeedServer(files: Record<string, string>): Promise<{ url(name: string): string; caFile: string; stop(): Promise<void> }> {
  const dir = await mkdtemp(join(tmpdir(), 'lumora-feed-'));
  const served = join(dir, 'files');
  await mkdir(served);
  for (const [name, text] of Object.entries(files)) await writeFile(join(served, name), text);
  const caFile = join(dir, 'cert.pem');
  const key = join(dir, 'key.pem');
  await promisify(execFile)('openssl', [
    'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-keyout', key, '-out', caFile,
    '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
  ]);
  const child: ChildProcess = spawn('python3', [join(REPO, 'host/tests/support/https_server.py'), caFile, key, served], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let out = '';
  child.stdout?.on('data', (d: Buffer) => (out += d.toString()));
  const port = await until('the feed server to listen', async () => {
    if (child.exitCode !== null) throw new Error('the feed server exited');
    return /^PORT (\d+)$/m.exec(out)?.[1];
  });
  return {
    url: (name) => `https://127.0.0.1:${port}/files/${name}`,
    caFile,
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((ok) => child.once('exit', ok));
      }
      await rm(dir, { recursive: true, force: true });
    },
  };
}

/** An all-day event from yesterday to the day after tomorrow: today in any nearby zone. */
function feedAround(now: Date, summary: string): string {
  const day = (offset: number) => {
    const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset);
    return `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}`;
  };
  return [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    'PRODID:-//Lumora tests//EN',
    'BEGIN:VEVENT',
    'UID:regatta@lumora.test',
    `DTSTAMP:${day(0)}T080000Z`,
    `DTSTART;VALUE=DATE:${day(-1)}`,
    `DTEND;VALUE=DATE:${day(3)}`,
    `SUMMARY:${summary}`,
    'END:VEVENT',
    'END:VCALENDAR',
    '',
  ].join('\r\n');
}

describe('the extra windows of the real host', () => {
  const EVENT = 'Harbour regatta';
  let feed: Awaited<ReturnType<typeof startFeedServer>>;
  let driver: Driver;
  let w: WebDriver;
  let main: string;
  let input: RealInput;

  beforeAll(async () => {
    feed = await startFeedServer({ 'day.ics': feedAround(new Date(), EVENT) });
    // The feed download trusts the test certificate only in this (test) build.
    driver = await startDriver({ LUMORA_TEST_CA_FILE: feed.caFile });
    w = await driver.launch();
    await until('the shell', () => js<boolean>(w, `return !!document.querySelector('.lum-pill-name')`), 60_000);
    main = await w.getWindowHandle();
    input = await realInput(w);
    // The terms gate holds the focus on its button.
    await until('the terms accepted', async () => {
      if (await js<boolean>(w, `return !document.querySelector('.lum-terms-gate')`)) return true;
      await input.key('Return');
      return false;
    });
  });

  afterAll(async () => {
    await driver?.stop();
    await feed?.stop();
  });

  // A failed step leaves no window behind for the next one.
  afterEach(async () => {
    for (const handle of await w.getAllWindowHandles()) {
      if (handle === main) continue;
      await w.switchTo().window(handle);
      await w.close();
      await waitClosed(w, handle);
    }
    await w.switchTo().window(main);
  });

  /** Back to the main window with the keyboard on it. */
  async function toMain(): Promise<void> {
    await w.switchTo().window(main);
    input = await realInput(w);
  }

  async function menu(name: string, item: string): Promise<void> {
    await input.click(await centre(w, `[data-menu="${name}"]`));
    await input.click(await centre(w, '.lum-menu-popup [role=menuitem] .lum-menu-label', item));
  }

  let drafted: string;

  it('a card drafted in its own window comes back to the main window with the text typed there', async () => {
    await input.key('ctrl+k');
    drafted = await until('an opened card', async () => (await storedState(w))?.openedCardId);
    await until('the headline to take the keys', () => js<boolean>(w, `return document.activeElement?.getAttribute('aria-label') === 'Headline'`));
    await input.type('Harbour notes');
    await until('the headline typed', () => js<boolean>(w, `return document.activeElement?.value === 'Harbour notes'`)).catch(async (e: Error) => {
      throw new Error(`${e.message} (the headline says: ${await js<string>(w, `return document.activeElement?.value`)})`);
    });
    const before = await w.getAllWindowHandles();
    await input.click(await centre(w, 'button[aria-label="Draft in new window"]'));

    const draft = await switchToNew(w, before);
    const pen = await realInput(w, DRAFT_TITLE);
    await until('the card in the drafting window', () =>
      js<boolean>(w, `return document.querySelector('.lum-drafting [aria-label="Headline"]')?.value === 'Harbour notes'`),
    ).catch(async (e: Error) => {
      const page = await js<string>(w, `return location.search + ' | ' + document.querySelector('.lum-drafting [aria-label="Headline"]')?.value`);
      throw new Error(`${e.message} (the drafting window shows: ${page})`);
    });
    await focusOn(w, pen, '[aria-label="Card text"]');
    await pen.type('Written beside the main window');
    await until('the text on the page', async () => (await cardText(w)) === 'Written beside the main window');
    await pen.click(await centre(w, 'button[aria-label="Save this card and close the window"]'));
    await waitClosed(w, draft);

    await toMain();
    expect((await storedCard(w, drafted))?.textHtml).toBe('Written beside the main window');
    // The card stays in the tray; opened again, it shows the drafted text.
    if (await js<boolean>(w, `return !!document.querySelector('[aria-label="Card text"]')`)) {
      await input.key('Escape');
      await until('the card to close', async () => (await storedState(w)).openedCardId === null);
    }
    await input.click(await centre(w, `[data-tray-card="${drafted}"]`));
    await until('the drafted text in the main window', async () => (await cardText(w)) === 'Written beside the main window');
    await input.key('Escape');
    await until('the card to close', async () => (await storedState(w)).openedCardId === null);
  });

  it('a new card made in the drafting window reaches the main window’s tray', async () => {
    await input.click(await centre(w, `[data-tray-card="${drafted}"]`));
    await until('the card open', async () => (await storedState(w)).openedCardId === drafted);
    const before = await w.getAllWindowHandles();
    await input.click(await centre(w, 'button[aria-label="Draft in new window"]'));
    const draft = await switchToNew(w, before);
    const pen = await realInput(w, DRAFT_TITLE);
    await until('the drafting window on the card', () => js<boolean>(w, `return !!document.querySelector('.lum-drafting [data-card-id="${drafted}"]')`));

    // The window takes the pointer before "+ New Card" is pressed once.
    await focusOn(w, pen, '[aria-label="Card text"]');
    await pen.click(await centre(w, '.lum-drafting-new'));
    const fresh = await until('a fresh card', () =>
      js<string | null>(w, `const id = document.querySelector('.lum-drafting [data-card-id]')?.getAttribute('data-card-id'); return id && id !== ${JSON.stringify(drafted)} ? id : null`),
    );
    await focusOn(w, pen, '[aria-label="Headline"]');
    await pen.type('Second thoughts');
    await focusOn(w, pen, '[aria-label="Card text"]');
    await pen.type('Made in the drafting window');
    await until('the text on the page', async () => (await cardText(w)) === 'Made in the drafting window');
    await pen.click(await centre(w, 'button[aria-label="Save this card and close the window"]'));
    await waitClosed(w, draft);

    await toMain();
    await until('the new card in the tray', async () => (await storedState(w)).orphanCardIds.includes(fresh));
    if ((await storedState(w)).openedCardId !== null) {
      await input.key('Escape');
      await until('the card to close', async () => (await storedState(w)).openedCardId === null);
    }
    await input.click(await centre(w, `[data-tray-card="${fresh}"]`));
    await until('the new card open in the main window', async () => (await cardText(w)) === 'Made in the drafting window');
    expect(await js<string>(w, `return document.querySelector('[aria-label="Headline"]').value`)).toBe('Second thoughts');
    await input.key('Escape');
    await until('the card to close', async () => (await storedState(w)).openedCardId === null);
  });

  it('View → Daywheel opens the Today window, and an event of the connected feed reaches it', async () => {
    await toMain();
    const before = await w.getAllWindowHandles();
    await menu('view', 'Daywheel');
    const today = await switchToNew(w, before);
    expect(await until('the Today page', () => js<string>(w, `return document.getElementById('all-day') ? document.title : null`))).toBe('Daywheel');
    await until('the connect box', () => js<boolean>(w, `return document.getElementById('connect')?.hidden === false`));

    const pen = await realInput(w, 'Daywheel');
    await focusOn(w, pen, '#connect-url');
    await pen.type(feed.url('day.ics'));
    await until('the address typed', () => js<boolean>(w, `return document.getElementById('connect-url').value === ${JSON.stringify(feed.url('day.ics'))}`));
    await pen.key('Return');
    await until(
      'the event on the wheel',
      () => js<boolean>(w, `return [...document.querySelectorAll('#all-day li')].some((li) => li.textContent === ${JSON.stringify(EVENT)})`),
      60_000,
    ).catch(async (e: Error) => {
      const page = await js<string>(w, `return document.getElementById('status').textContent + ' | ' + document.getElementById('connect-url').value`);
      throw new Error(`${e.message} (the page says: ${page})`);
    });
    await w.close();
    await waitClosed(w, today);
  });

  it('Mind Map → Mind Map Maker opens the board window, which draws, and a topic added there reaches the main window', async () => {
    await toMain();
    const before = await w.getAllWindowHandles();
    await menu('mm', 'Mind Map Maker');
    const board = await switchToNew(w, before);
    await until('the board', () => js<boolean>(w, `return window.__mindmapBoard !== undefined`), 60_000);
    const pen = await realInput(w, BOARD_TITLE);

    // The camera flies in after a build and the window may still resize:
    // wait until no flight is under way and the marker stands still on screen.
    const slot = () =>
      js<Point | null>(
        w,
        `const b = window.__mindmapBoard;
         const p = b.stage.view?.pickables.find((x) => x.slotId === 'R1_+Y' && x.kind !== 'orb');
         if (!p || b.stage.tween) return null;
         const v = p.position.clone().project(b.stage.camera);
         const at = { x: Math.round(((v.x + 1) / 2) * innerWidth), y: Math.round(((1 - v.y) / 2) * innerHeight) };
         return at.x > 0 && at.y > 0 && at.x < innerWidth && at.y < innerHeight ? at : null;`,
      );
    let last: Point | null = null;
    const at = await until('the camera to settle', async () => {
      const now = await slot();
      const still = now && last && now.x === last.x && now.y === last.y;
      last = now;
      return still ? now : null;
    });

    // The middle of the board holds no page chrome but the white core label:
    // coloured pixels there are the scene's rings and markers.
    const view = pen.window.view;
    const size = await js<{ w: number; h: number }>(w, 'return { w: innerWidth, h: innerHeight }');
    const middle = { x: view.x + size.w * 0.25, y: view.y + size.h * 0.15, width: size.w * 0.5, height: size.h * 0.7 };
    const coloured = async () =>
      (await windowPixels(pen.window.id, middle)).filter((rgb) => Math.max(...rgb) - Math.min(...rgb) > 50).length;
    await until('the scene on screen', async () => (await coloured()) > 1000);

    await until('the naming field at the marker', async () => {
      if (await js<boolean>(w, `return !!document.querySelector('input.mm-input')`)) return true;
      await pen.click(at);
      return false;
    });
    await focusOn(w, pen, 'input.mm-input');
    await pen.type('Packing');
    await pen.key('Return');
    await until('the topic on the board', () =>
      js<boolean>(w, `return Object.values(window.__mindmapBoard.tree().nodes).some((n) => n.label === 'Packing')`),
    );

    await toMain();
    const stored = await until('the topic in the main window', async () => {
      const maps = Object.values((await storedState(w)).mindMaps ?? {});
      const labels = maps.flatMap((m) => Object.values(m.nodes).map((n) => `${n.label}@${n.slot}`));
      return labels.includes('Packing@R1_+Y') ? labels : null;
    });
    expect(stored).toContain('Packing@R1_+Y');
    await menu('view', 'Mind Map Grid');
    await until('the map in the main window’s index', () =>
      js<boolean>(w, `return [...document.querySelectorAll('.lum-mm-row .lum-mm-nodes')].some((e) => e.textContent === '2 nodes')`),
    );
    expect(await w.getAllWindowHandles()).toContain(board);
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Slide } from '../payload';
import type { Clock } from './cube';
import { bootPresenter, EMPTY_NOTE, FAILED_NOTE, type PresenterDeps } from './presenter';

const slide = (i: number, over: Partial<Slide> = {}): Slide => ({ title: `Card ${i + 1}`, textHtml: `<p>text ${i + 1}</p>`, textPlain: `text ${i + 1}`, svg: '', ...over });
const payloadOf = (n: number) => ({ v: 1, globeName: 'Plan', headline: 'Hi', headlineColor: 'red', slides: Array.from({ length: n }, (_, i) => slide(i)) });

/** A clock whose frames and timers run only when the test says so. */
function manualClock() {
  let now = 0;
  let nextId = 1;
  const frames = new Map<number, (t: number) => void>();
  const timers = new Map<number, { at: number; cb: () => void }>();
  const clock: Clock = {
    now: () => now,
    requestFrame: (cb) => {
      frames.set(nextId, cb);
      return nextId++;
    },
    cancelFrame: (id) => frames.delete(id),
    setTimer: (cb, ms) => {
      timers.set(nextId, { at: now + ms, cb });
      return nextId++;
    },
    clearTimer: (id) => timers.delete(id),
  };
  return {
    clock,
    pendingFrames: () => frames.size,
    /** Advances time by `ms` in steps of `step`, running due timers and one round of frames per step. */
    advance(ms: number, step = 1000 / 60) {
      const end = now + ms;
      while (now < end - 1e-9) {
        now = Math.min(end, now + step);
        for (const [id, t] of [...timers]) if (t.at <= now) (timers.delete(id), t.cb());
        const due = [...frames];
        frames.clear();
        for (const [, cb] of due) cb(now);
      }
    },
  };
}

let roots: HTMLElement[] = [];
afterEach(() => {
  for (const r of roots) r.remove();
  roots = [];
  document.title = '';
});

function deps(over: Partial<PresenterDeps> = {}) {
  const root = document.createElement('main');
  document.body.append(root);
  roots.push(root);
  const c = manualClock();
  let frames = 0;
  const d: PresenterDeps = {
    root,
    pid: 'p-1',
    read: async () => payloadOf(7),
    clock: c.clock,
    controls: { fullScreen: null, close: null },
    titleFor: (name) => `${name || 'Cube Presenter'} — Quillfern`,
    setTitle: (t) => {
      document.title = t;
    },
    size: () => ({ width: 1280, height: 860 }),
    onFrame: () => {
      frames += 1;
    },
    ...over,
  };
  return { d, root, c, frames: () => frames };
}

const key = (k: string) => document.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));

describe('presenter boot', () => {
  it.each<[string, Partial<PresenterDeps>, string]>([
    ['no key in the address', { pid: null }, EMPTY_NOTE],
    ['a stale or unknown key', { read: async () => undefined }, EMPTY_NOTE],
    ['a payload without slides', { read: async () => ({ v: 1, slides: [] }) }, EMPTY_NOTE],
    ['a payload of the wrong shape', { read: async () => ({ slides: 'x' }) }, EMPTY_NOTE],
    ['a failed read', { read: async () => Promise.reject(new Error('gone')) }, FAILED_NOTE],
  ])('%s shows only its note', async (_name, over, note) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { d, root } = deps(over);
    await bootPresenter(d);
    expect(root.querySelector('.lum-pr-note')?.textContent).toBe(note);
    expect(root.querySelector('.lum-pr-hint')).toBeNull();
    expect(root.querySelector('.lum-pr-cube')).toBeNull();
    vi.restoreAllMocks();
  });

  it('a payload sets the title, the floating headline in its colour and a cube of its slides', async () => {
    const { d, root } = deps();
    await bootPresenter(d);
    expect(document.title).toBe('Plan — Quillfern');
    const headline = root.querySelector<HTMLElement>('.lum-pr-headline');
    expect(headline?.textContent).toBe('Hi');
    expect(headline?.style.color).toBe('rgb(230, 51, 41)');
    expect(root.querySelectorAll('.lum-pr-face')).toHaveLength(6);
    expect(root.querySelectorAll('.lum-pr-tile-cube:not(.lum-pr-tile-blank)')).toHaveLength(7);
    expect(root.querySelectorAll('.lum-pr-tile-blank')).toHaveLength(5);
  });

  it('31 cards: 24 ride the cube, all 30 slides are in the grid', async () => {
    const { d, root } = deps({ read: async () => payloadOf(31) });
    await bootPresenter(d);
    expect(root.querySelectorAll('.lum-pr-tile-cube:not(.lum-pr-tile-blank)')).toHaveLength(24);
    root.querySelector('.lum-pr-scene')?.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    expect(root.querySelectorAll('.lum-pr-tile-grid')).toHaveLength(30);
  });
});

describe('altitudes', () => {
  it('keys walk CUBE → GRID → SLIDE and back; arrows wrap in the slide', async () => {
    const { d, root } = deps();
    const p = await bootPresenter(d);
    root.querySelector('.lum-pr-scene')?.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    expect(p.altitude).toBe('GRID');
    root.querySelectorAll<HTMLElement>('.lum-pr-tile-grid')[6]?.click();
    expect(p.altitude).toBe('SLIDE');
    expect(root.querySelector('.lum-pr-counter')?.textContent).toBe('7 / 7');
    key('ArrowRight');
    expect(root.querySelector('.lum-pr-counter')?.textContent).toBe('1 / 7');
    key('ArrowLeft');
    expect(root.querySelector('.lum-pr-slide-title')?.textContent).toBe('Card 7');
    key('Escape');
    expect(p.altitude).toBe('GRID');
    key('Escape');
    expect(p.altitude).toBe('CUBE');
    key('Escape');
    expect(p.altitude).toBe('CUBE');
    expect(root.querySelector<HTMLElement>('.lum-pr-back')?.hidden).toBe(true);
  });

  it('a double-click after a drag of more than 8 pixels does not unpack', async () => {
    const { d, root } = deps();
    const p = await bootPresenter(d);
    const scene = root.querySelector('.lum-pr-scene') as HTMLElement;
    const at = (type: string, x: number) => scene.dispatchEvent(new PointerEvent(type, { bubbles: true, button: 0, pointerId: 1, clientX: x, clientY: 100 }));
    at('pointerdown', 100);
    at('pointermove', 105);
    at('pointermove', 112);
    at('pointerup', 112);
    scene.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    expect(p.altitude).toBe('CUBE');
  });

  it('slide text is shown cleaned and a drawing only as a picture', async () => {
    const svg = '<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>';
    const hostile = slide(0, { textHtml: '<p onclick="x()">Go <a href="javascript:alert(1)">here</a><img src=x onerror=alert(1)></p>', svg });
    const { d, root } = deps({ read: async () => ({ slides: [hostile] }) });
    const p = await bootPresenter(d);
    root.querySelector('.lum-pr-scene')?.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    root.querySelector<HTMLElement>('.lum-pr-tile-grid')?.click();
    expect(p.altitude).toBe('SLIDE');
    expect(root.querySelector('.lum-pr-slide-text')?.innerHTML).toBe('<p>Go here</p>');
    expect(root.querySelectorAll('svg:not(.lum-pr-glyph), a, [onclick], [onerror]')).toHaveLength(0);
    const img = root.querySelector<HTMLImageElement>('.lum-pr-slide-drawing');
    expect(img?.getAttribute('src')).toMatch(/^data:image\/svg\+xml/);
  });

  it('the spin requests frames only at CUBE; nothing is drawn on the grid or a slide', async () => {
    const { d, root, c, frames } = deps();
    const p = await bootPresenter(d);
    c.advance(500);
    expect(frames()).toBeGreaterThan(20);
    root.querySelector('.lum-pr-scene')?.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    c.advance(50);
    const atGrid = frames();
    expect(c.pendingFrames()).toBe(0);
    c.advance(2000);
    root.querySelector<HTMLElement>('.lum-pr-tile-grid')?.click();
    c.advance(2000);
    expect(p.altitude).toBe('SLIDE');
    expect(frames()).toBe(atGrid);
    key('Escape');
    key('Escape');
    c.advance(500);
    expect(frames()).toBeGreaterThan(atGrid + 20);
  });

  it('a press pauses the spin until 700 ms after the release', async () => {
    const { d, root, c } = deps();
    await bootPresenter(d);
    const cube = root.querySelector<HTMLElement>('.lum-pr-cube') as HTMLElement;
    const scene = root.querySelector('.lum-pr-scene') as HTMLElement;
    scene.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0, pointerId: 2, clientX: 0, clientY: 0 }));
    scene.dispatchEvent(new PointerEvent('pointercancel', { bubbles: true, pointerId: 2 }));
    const held = cube.style.transform;
    c.advance(600);
    expect(cube.style.transform).toBe(held);
    c.advance(400);
    expect(cube.style.transform).not.toBe(held);
  });
});

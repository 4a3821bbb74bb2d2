// Bench page for the Cube Presenter. The page boots the presenter on 24
// slides, with drawings or (`?kind=blank`) as blank sheets; `runSpin()`
// records the frame intervals of the idle spin for 5 s; `runRest()` then
// unpacks to the grid and opens a slide, counting the frames the presenter
// draws at rest in each.

import '../../ui/src/presenter/page/presenter.css';
import { bootPresenter } from '../../ui/src/presenter/page/presenter';
import type { Slide } from '../../ui/src/presenter/payload';

declare global {
  interface Window {
    runSpin(): Promise<{ p95: number; frames: number }>;
    runRest(): Promise<{ grid: number; slide: number }>;
  }
}

// Seeded, so every run draws the same pictures.
function random(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

function drawing(i: number): string {
  const r = random(1000 + i);
  let paths = '';
  for (let k = 0; k < 120; k++) {
    let d = `M${(r() * 400).toFixed(1)} ${(r() * 300).toFixed(1)}`;
    for (let j = 0; j < 8; j++) d += ` Q${(r() * 400).toFixed(1)} ${(r() * 300).toFixed(1)} ${(r() * 400).toFixed(1)} ${(r() * 300).toFixed(1)}`;
    paths += `<path d="${d}" fill="none" stroke="hsl(${Math.floor(r() * 360)} 70% 45%)" stroke-width="${(1 + r() * 3).toFixed(1)}"/>`;
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 300" width="400" height="300">${paths}</svg>`;
}

const slides = (kind: 'drawings' | 'blank'): Slide[] =>
  Array.from({ length: 24 }, (_, i) =>
    kind === 'drawings'
      ? { title: `Card ${i + 1} with a drawing`, textHtml: '', textPlain: '', svg: drawing(i) }
      : { title: '', textHtml: '', textPlain: '', svg: '' },
  );

let frames = 0;
const root = document.getElementById('root') as HTMLElement;
const frame = (): Promise<number> => new Promise((r) => requestAnimationFrame(r));
const wait = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function boot(kind: 'drawings' | 'blank'): Promise<void> {
  document.documentElement.dataset.kind = kind;
  await bootPresenter({
    root,
    pid: 'bench',
    read: async () => ({ v: 1, globeName: 'Bench', headline: '', headlineColor: 'white', slides: slides(kind) }),
    clock: {
      now: () => performance.now(),
      requestFrame: (cb) => requestAnimationFrame(cb),
      cancelFrame: (id) => cancelAnimationFrame(id),
      setTimer: (cb, ms) => window.setTimeout(cb, ms),
      clearTimer: (id) => window.clearTimeout(id),
    },
    controls: { fullScreen: null, close: null },
    titleFor: (name) => name,
    setTitle: () => {},
    size: () => ({ width: innerWidth, height: innerHeight }),
    onFrame: () => {
      frames += 1;
    },
  });
  // Blank sheets: the same seats with nothing on them.
  if (kind === 'blank') for (const t of root.querySelectorAll('.lum-pr-tile-cube')) t.replaceChildren();
  // Pictures made and decoded, and faces faded in, before timing.
  for (let i = 0; i < 100 && Array.from(root.querySelectorAll('img')).some((img) => !img.getAttribute('src')); i++) await wait(100);
  await Promise.all(Array.from(root.querySelectorAll('img')).map((img) => img.decode().catch(() => {})));
  await wait(1500);
}

const booted = boot(new URLSearchParams(location.search).get('kind') === 'blank' ? 'blank' : 'drawings');

window.runSpin = async () => {
  await booted;
  const times: number[] = [];
  const start = performance.now();
  let last = await frame();
  while (last - start < 5000) {
    const t = await frame();
    times.push(t - last);
    last = t;
  }
  times.sort((a, b) => a - b);
  return { p95: times[Math.floor(times.length * 0.95)] ?? 0, frames: times.length };
};

window.runRest = async () => {
  root.querySelector('.lum-pr-scene')?.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
  await wait(1000);
  let before = frames;
  await wait(2000);
  const grid = frames - before;
  root.querySelector<HTMLElement>('.lum-pr-tile-grid')?.click();
  await wait(1000);
  before = frames;
  await wait(2000);
  return { grid, slide: frames - before };
};

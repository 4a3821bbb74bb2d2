// Bench page: a gallery of 40 globes of 28 cards, 10 cubes and moons.
// `runAnimation` measures frame intervals with everything turning against the
// same page standing still; `runDrag` measures pointer-to-paint while one
// globe is dragged across the gallery or across an otherwise empty canvas.

import { useSyncExternalStore } from 'react';
import { createRoot } from 'react-dom/client';
import type { CardSummary } from '../../ui/src/cards/meta/types';
import { SpaceCanvas } from '../../ui/src/space/canvas/SpaceCanvas';
import { SummaryContext, type SummarySource } from '../../ui/src/space/items/cardSummaries';
import { createAppStateStore } from '../../ui/src/space/state/store';
import type { AppState } from '../../ui/src/space/state/types';
import { DRAWING, galleryState, hasDrawing } from './gallery.mjs';

const gallery = (): AppState => galleryState();

const cached = new Map<string, CardSummary>();
const summaries: SummarySource = {
  summary(id) {
    let s = cached.get(id);
    if (!s) {
      s = { headline: `Card ${id}`, textPlain: '', svg: hasDrawing(id) ? DRAWING : null };
      cached.set(id, s);
    }
    return s;
  },
  subscribe: () => () => {},
};

let setStill: (still: boolean) => void = () => {};
const stillStore = {
  still: true,
  listeners: new Set<() => void>(),
  subscribe(l: () => void) {
    stillStore.listeners.add(l);
    return () => stillStore.listeners.delete(l);
  },
};
setStill = (v) => {
  stillStore.still = v;
  for (const l of stillStore.listeners) l();
};

const store = createAppStateStore(gallery());

function Page() {
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const still = useSyncExternalStore(stillStore.subscribe, () => stillStore.still);
  return (
    <SummaryContext.Provider value={summaries}>
      <SpaceCanvas
        state={state}
        selection={[]}
        mode="space"
        still={still}
        paused={false}
        inset={0}
        snowGlobeShown={false}
        onApply={store.apply}
        onSelectionChange={() => {}}
      />
    </SummaryContext.Provider>
  );
}

createRoot(document.getElementById('main') as HTMLElement).render(<Page />);

function p95(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(s.length * 0.95))];
}

function frameIntervals(ms: number): Promise<number[]> {
  return new Promise((done) => {
    const out: number[] = [];
    let last = 0;
    const end = performance.now() + ms;
    const tick = (t: number) => {
      if (last) out.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(tick);
      else done(out);
    };
    requestAnimationFrame(tick);
  });
}

const settle = () => new Promise((r) => setTimeout(r, 1000));

async function runAnimation(): Promise<{ still: number; animating: number; frames: number }> {
  setStill(true);
  await settle();
  const idle = await frameIntervals(3000);
  setStill(false);
  await settle();
  const busy = await frameIntervals(5000);
  setStill(true);
  return { still: p95(idle), animating: p95(busy), frames: busy.length };
}

// Pointer-to-paint: from a pointermove's time stamp to the end of the frame
// that shows it (a message posted from the next animation frame runs after
// that frame's rendering work).
const paintDelays: number[] = [];
window.addEventListener(
  'pointermove',
  (e) => {
    const t0 = e.timeStamp;
    requestAnimationFrame(() => {
      const ch = new MessageChannel();
      ch.port1.onmessage = () => paintDelays.push(performance.now() - t0);
      ch.port2.postMessage(0);
    });
  },
  true,
);

function prepareDrag(kind: 'gallery' | 'empty'): void {
  const full = gallery();
  store.replace(kind === 'gallery' ? full : { ...full, globes: [full.globes[0]], cubes: [] });
  setStill(false);
  paintDelays.length = 0;
}

function dragResult(): number {
  const r = p95(paintDelays);
  paintDelays.length = 0;
  return r;
}

Object.assign(window, { runAnimation, prepareDrag, dragResult });

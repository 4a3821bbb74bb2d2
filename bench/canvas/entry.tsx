// Bench page: a gallery of 40 globes of 28 cards, 10 cubes and moons, and the
// same gallery with 150 signs and icons and 60 Elements laid over it.
// `runAnimation` measures frame intervals with everything turning against the
// same page standing still; `runDrag` measures pointer-to-paint while one
// globe is dragged across the gallery or across an otherwise empty canvas.

import { useSyncExternalStore } from 'react';
import { setCalendarStore } from '../../ui/src/calendar/feed';
import type { CalendarEventRecord } from '../../ui/src/calendar/record';
import { dayKeyOf } from '../../ui/src/calendar/record';
import { createCalendarStore } from '../../ui/src/calendar/store';
import { createRoot } from 'react-dom/client';
import type { CardSummary } from '../../ui/src/cards/meta/types';
import { SpaceCanvas } from '../../ui/src/space/canvas/SpaceCanvas';
import { SummaryContext, type SummarySource } from '../../ui/src/space/items/cardSummaries';
import { createAppStateStore } from '../../ui/src/space/state/store';
import type { AppState, Icon, Sign, Template, TemplateKind } from '../../ui/src/space/state/types';
import { COLOURS, DRAWING, galleryState, hasDrawing } from './gallery.mjs';

const gallery = (): AppState => galleryState();

const ICON_KEYS = ['moon', 'solar', 'station', 'rocket', 'reminder', 'health', 'home', 'documents', 'lamp', 'running', 'meal', 'coffee'];
const KINDS: TemplateKind[] = ['pop', 'todo', 'timer', 'blank-box', 'music-staff', 'day-strip', 'orbit', 'xy-graph', 'line', 'pop'];

/** A seeded spread over the stage, the same in every run. */
function spread(i: number, salt: number): { x: number; y: number } {
  const h = (n: number) => {
    const v = Math.sin(n * 12.9898 + salt * 78.233) * 43758.5453;
    return v - Math.floor(v);
  };
  return { x: 0.04 + h(i) * 0.92, y: 0.06 + h(i + 1000) * 0.88 };
}

function landmarks(): AppState {
  const base = gallery();
  const signs: Sign[] = Array.from({ length: 75 }, (_, i) => ({
    id: `s${i}`,
    text: i % 3 === 0 ? `ZONE ${i}\nNORTH` : `Sign ${i}`,
    ...spread(i, 1),
    size: 18 + (i % 5) * 10,
    inFront: i % 2 === 0,
    ...(i % 4 === 0 ? { color: 'red' as const } : {}),
  }));
  const icons: Icon[] = Array.from({ length: 75 }, (_, i) => ({
    id: `i${i}`,
    source: { kind: 'builtin', key: ICON_KEYS[i % ICON_KEYS.length] },
    label: i % 2 === 0 ? `Topic ${i}` : undefined,
    frameColor: COLOURS[i % COLOURS.length],
    noBorder: i % 3 === 0,
    ...spread(i, 2),
    size: 60 + (i % 4) * 15,
  }));
  const now = Date.now();
  const templates: Template[] = Array.from({ length: 60 }, (_, i) => {
    const kind = KINDS[i % KINDS.length];
    const t: Template = { id: `t${i}`, kind, ...spread(i, 3), w: 220, h: 160, inFront: i % 3 !== 0 };
    if (kind === 'pop') return { ...t, w: 140, h: 140, popText: `Loud ${i}`, popFill: '#ff6ec7', inFront: false };
    if (kind === 'todo') return { ...t, w: 260, todoItems: [0, 1, 2].map((k) => ({ id: `td${i}-${k}`, text: `Task ${k}`, done: k === 1 })) };
    if (kind === 'timer') return { ...t, w: 140, h: 140, timerTotalSec: 600, timerEndAt: now + 3_600_000 };
    if (kind === 'xy-graph') return { ...t, w: 300, h: 300, armL: 150, armR: 150, armU: 150, armD: 150 };
    if (kind === 'line') return { ...t, w: 304, h: 24, lineX1: -140, lineY1: 0, lineX2: 140, lineY2: 0, lineVariant: 'both' };
    if (kind === 'day-strip') return { ...t, w: 180, h: 420 };
    return t;
  });
  return { ...base, signs, icons, templates };
}

// A connected calendar: 200 events over this month and 200 over this week,
// so each of the 6 calendar templates has at least 200 to lay out.
function calendarEvents(): CalendarEventRecord[] {
  const now = new Date();
  const out: CalendarEventRecord[] = [];
  const add = (i: number, day: Date, salt: string) => {
    const start = new Date(day.getFullYear(), day.getMonth(), day.getDate(), 5 + (i % 18), (i * 7) % 60).getTime();
    const allDay = i % 23 === 0;
    out.push({ id: `${salt}${i}`, title: `Event ${salt}${i}`, dayKey: dayKeyOf(start), startTs: start, endTs: start + (30 + (i % 5) * 30) * 60_000, allDay, timeLabel: allDay ? null : `${5 + (i % 18)}:00` });
  };
  const days = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate();
  for (let i = 0; i < 200; i++) add(i, new Date(now.getFullYear(), now.getMonth(), 1 + (i % days)), 'm');
  const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7));
  for (let i = 0; i < 200; i++) add(i, new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + (i % 7)), 'w');
  return out.sort((a, b) => a.startTs - b.startTs);
}

setCalendarStore(
  createCalendarStore({
    host: { inHost: () => true, hasFeed: async () => true, setFeedUrl: async () => '', fetchIcs: async () => '', clearFeed: async () => {} },
    cache: { read: async () => ({ events: calendarEvents(), fetchedAt: Date.now() }), write: async () => {}, clear: async () => {} },
    parse: async () => calendarEvents(),
    now: () => Date.now(),
    log: () => {},
    zoneSignature: () => 'bench',
    startTicking: () => () => {},
  }),
);

/** The plain gallery plus 6 calendar templates and 10 running timers. */
function calendars(): AppState {
  const base = gallery();
  const now = Date.now();
  const kinds: [TemplateKind, number, number][] = [['calendar-grid', 620, 400], ['week-strip', 700, 150], ['day-x-day', 900, 540]];
  const cal: Template[] = Array.from({ length: 6 }, (_, i) => {
    const [kind, w, h] = kinds[i % 3];
    return { id: `cal${i}`, kind, ...spread(i, 4), w, h, inFront: false };
  });
  const timers: Template[] = Array.from({ length: 10 }, (_, i) => ({ id: `tm${i}`, kind: 'timer', ...spread(i, 5), w: 140, h: 140, timerTotalSec: 600, timerEndAt: now + 600_000 + i * 1000 }));
  return { ...base, templates: [...cal, ...timers] };
}

// The landmarks gallery split by kind, to tell which of them costs the time.
export type GalleryName = 'gallery' | 'landmarks' | 'signs' | 'icons' | 'templates' | 'calendars';
function galleryOf(name: GalleryName): AppState {
  if (name === 'gallery') return gallery();
  if (name === 'calendars') return calendars();
  const all = landmarks();
  if (name === 'landmarks') return all;
  return { ...all, signs: name === 'signs' ? all.signs : [], icons: name === 'icons' ? all.icons : [], templates: name === 'templates' ? all.templates : [] };
}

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

async function runAnimation(name: GalleryName = 'gallery'): Promise<{ still: number; animating: number; frames: number }> {
  store.replace(galleryOf(name));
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

function prepareDrag(kind: GalleryName | 'empty'): void {
  const full = gallery();
  store.replace(kind === 'empty' ? { ...full, globes: [full.globes[0]], cubes: [] } : galleryOf(kind));
  setStill(false);
  paintDelays.length = 0;
}

function dragResult(): number {
  const r = p95(paintDelays);
  paintDelays.length = 0;
  return r;
}

Object.assign(window, { runAnimation, prepareDrag, dragResult });

// The loop that runs everything that moves by script. Without a GPU every
// frame that changes anything costs a composite of the window, so motion
// runs at the rate it needs rather than the display's: each client gives the
// time its motion takes to move its fastest point a step of about three device
// pixels (a slow spin needs a few frames a second), the loop ticks at the
// fastest client's interval and slower clients take every n-th tick. Those
// are spread over the ticks by screen band (vertical strips of the window),
// so each tick's changes stay in few strips and its work stays small. No
// timer or frame is requested while nothing moves or the document is hidden.
//
// While something is dragged, motion holds still outside the dragged items:
// a globe turning far from the pointer would make every drag frame repaint
// most of the window.

export const BANDS = 6;

/** Device pixels the fastest point of a motion may travel between two drawings. */
export const STEP_PX = 3;

/** The shortest tick: one display frame. */
const FRAME_MS = 16;

export interface MotionClient {
  /** Milliseconds between steps: 0 steps on every display frame, Infinity stands still. */
  interval: number;
  /** The screen band it draws in (see bandOf). */
  band: number;
  /** Called on its due ticks with the time since its last step (bounded). */
  step(dtMs: number): void;
}

interface Entry {
  client: MotionClient;
  last: number;
  dirty: boolean;
}

/** Milliseconds between steps of a motion whose fastest point travels `pxPerSecond` device pixels a second. */
export function stepInterval(pxPerSecond: number): number {
  if (!(pxPerSecond > 0)) return Infinity;
  return Math.max(0, (1000 * STEP_PX) / pxPerSecond);
}

/** The tick length for clients with these intervals, or Infinity when none moves. */
export function tickLength(intervals: readonly number[]): number {
  let t = Infinity;
  for (const i of intervals) t = Math.min(t, i);
  return t === Infinity ? t : Math.max(FRAME_MS, t);
}

/** Whether a client with `interval` in `band` steps on tick number `tick` of length `tickMs`. */
export function dueOnTick(interval: number, band: number, tick: number, tickMs: number): boolean {
  if (interval === Infinity || tickMs === Infinity) return false;
  // Rounded: a client just short of twice the tick steps every other tick,
  // its steps a little longer, rather than on every tick at half its size.
  const every = Math.max(1, Math.round(interval / tickMs));
  const phase = Math.floor((band * every) / BANDS);
  return (tick + phase) % every === 0;
}

const entries = new Map<MotionClient, Entry>();
let raf = 0;
let timer = 0;
let tickNo = 0;
let nextTick = 0;

function hidden(): boolean {
  return typeof document !== 'undefined' && document.visibilityState === 'hidden';
}

function run(now: number): void {
  raf = 0;
  const tickMs = tickLength([...entries.values()].map((e) => e.client.interval));
  // The timer asks for the frame one frame ahead, so a frame up to one frame
  // early is the tick (otherwise it would ask for another frame at once). A
  // next tick further away than one tick length belongs to another clock.
  const isTick = tickMs !== Infinity && (now >= nextTick - FRAME_MS || nextTick - now > tickMs);
  if (isTick) {
    tickNo += 1;
    nextTick = now + tickMs;
  }
  for (const e of [...entries.values()]) {
    const { interval, band } = e.client;
    const due = e.dirty || interval === 0 || (isTick && dueOnTick(interval, band, tickNo, tickMs));
    if (!due || !entries.has(e.client)) continue;
    const bound = interval === Infinity || interval === 0 ? 100 : Math.max(100, 3 * interval);
    const dt = Math.min(Math.max(0, now - e.last), bound);
    e.last = now;
    e.dirty = false;
    e.client.step(dt);
  }
  schedule();
}

function schedule(): void {
  if (raf || hidden() || entries.size === 0) return;
  let urgent = false;
  const intervals: number[] = [];
  for (const e of entries.values()) {
    if (e.dirty || e.client.interval === 0) urgent = true;
    intervals.push(e.client.interval);
  }
  if (urgent) {
    // A change to show does not wait for the next tick.
    window.clearTimeout(timer);
    timer = 0;
    raf = requestAnimationFrame(run);
    return;
  }
  if (timer) return;
  const tickMs = tickLength(intervals);
  if (tickMs === Infinity) return;
  const wait = Math.min(nextTick - performance.now(), tickMs) - FRAME_MS;
  if (wait <= 0) {
    raf = requestAnimationFrame(run);
    return;
  }
  timer = window.setTimeout(() => {
    timer = 0;
    if (!raf && !hidden()) raf = requestAnimationFrame(run);
  }, wait);
}

/** Adds a client; its fields are read on every tick. Returns the removal. */
export function addMotion(client: MotionClient): () => void {
  entries.set(client, { client, last: performance.now(), dirty: false });
  schedule();
  return () => {
    entries.delete(client);
  };
}

/** Steps a client on the next display frame (something it shows changed), or wakes the loop after its interval changed. */
export function wakeMotion(client: MotionClient, redraw = true): void {
  const e = entries.get(client);
  if (!e) return;
  if (redraw) e.dirty = true;
  if (!redraw && timer) {
    // A shorter interval may need an earlier tick than the one waited for.
    window.clearTimeout(timer);
    timer = 0;
  }
  schedule();
}

if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', () => {
    if (hidden()) {
      if (raf) cancelAnimationFrame(raf);
      window.clearTimeout(timer);
      raf = 0;
      timer = 0;
      return;
    }
    // Motion resumes where it stood rather than jumping by the hidden time.
    const now = performance.now();
    for (const e of entries.values()) {
      e.last = now;
      e.dirty = true;
    }
    nextTick = 0;
    schedule();
  });
}

/** The band of the window that a client x falls in. */
export function bandOf(clientX: number): number {
  const w = window.innerWidth || 1;
  return Math.max(0, Math.min(BANDS - 1, Math.floor((clientX / w) * BANDS)));
}

let kept: ReadonlySet<Element> | null = null;

/** Holds scripted motion everywhere but inside `keep` (read live), or ends the hold with null. */
export function holdMotion(keep: ReadonlySet<Element> | null): void {
  kept = keep;
}

/** Whether the motion of something drawn in `el` is held. */
export function motionHeld(el: Element | null): boolean {
  if (!kept || !el) return false;
  for (const k of kept) if (k.contains(el)) return false;
  return true;
}

/**
 * Calls `onChange(false)` while `el` is out of the window or not rendered
 * (an ancestor hidden), `onChange(true)` when it shows again. Returns the
 * disconnect. Without IntersectionObserver everything counts as shown.
 */
export function watchShown(el: Element, onChange: (shown: boolean) => void): () => void {
  if (typeof IntersectionObserver === 'undefined') return () => {};
  const io = new IntersectionObserver((records) => {
    const r = records[records.length - 1];
    if (r) onChange(r.isIntersecting);
  });
  io.observe(el);
  return () => io.disconnect();
}

// One animation-frame loop shared by everything that moves by script; it
// runs only while something listens.
//
// Scripted motion is phased by screen band: in any frame only items in one
// vertical strip of the window redraw, each band in turn. Without a GPU the
// compositor redraws the bounding box of everything that changed in a frame,
// so keeping each frame's changes in one strip keeps every frame cheap. For
// the same reason, while something is dragged scripted motion holds still
// outside the dragged items: a globe turning far from the pointer would make
// every drag frame repaint most of the window.

type FrameListener = (dtMs: number, frame: number) => void;

export const BANDS = 6;

const listeners = new Set<FrameListener>();
let raf = 0;
let last = 0;
let frame = 0;

function tick(now: number): void {
  const dt = last ? Math.min(now - last, 100) : 0;
  last = now;
  frame += 1;
  for (const l of [...listeners]) l(dt, frame);
  raf = listeners.size ? requestAnimationFrame(tick) : 0;
  if (!raf) last = 0;
}

export function onFrame(listener: FrameListener): () => void {
  listeners.add(listener);
  if (!raf) raf = requestAnimationFrame(tick);
  return () => {
    listeners.delete(listener);
  };
}

/** The band of the window that a client x falls in. */
export function bandOf(clientX: number): number {
  const w = window.innerWidth || 1;
  return Math.max(0, Math.min(BANDS - 1, Math.floor((clientX / w) * BANDS)));
}

/** Whether an item in `band` may redraw in `frame`. */
export function isBandFrame(frame: number, band: number): boolean {
  return frame % BANDS === band;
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

// Raised once per window when the universe is on screen with its real fonts:
// the frame after the canvas's first frame has been presented. Start-up
// benchmarks and tests wait for it.

export const UNIVERSE_DRAWN_EVENT = 'lum-universe-drawn';

/** Dispatches the event after two animation frames; once per window. */
export function announceUniverseDrawn(win: Window = window): void {
  const marked = win as Window & { __lumUniverseDrawn?: boolean };
  if (marked.__lumUniverseDrawn) return;
  marked.__lumUniverseDrawn = true;
  win.requestAnimationFrame(() => win.requestAnimationFrame(() => win.dispatchEvent(new Event(UNIVERSE_DRAWN_EVENT))));
}

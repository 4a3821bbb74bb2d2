// A 2D surface that turns: it advances an angle while moving and redraws in
// its screen band's frames (see canvas/frames), or at once when something it
// shows changed.

import { useEffect, useRef, type RefObject } from 'react';
import { bandOf, isBandFrame, onFrame } from '../canvas/frames';

export interface Turning {
  moving: boolean;
  /** Seconds per full turn (360°). */
  period: number;
}

/**
 * Draws through `draw(ctx, angle, now)`; `draw` returns true while it wants
 * every frame (a transition). Returns a function that asks for a redraw on
 * the next frame.
 */
export function useTurning(
  canvas: RefObject<HTMLCanvasElement | null>,
  turning: Turning,
  draw: (ctx: CanvasRenderingContext2D, angle: number, now: number) => boolean,
  resetKey: unknown,
): () => void {
  const live = useRef({ turning, draw });
  live.current = { turning, draw };
  const angle = useRef(0);
  const state = useRef({ band: 0, dirty: true, busy: false });
  const invalidate = useRef(() => {
    state.current.dirty = true;
  });

  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;
    // The band is measured when something changed, not on every turn: reading
    // layout between other items' writes would force a style pass each time.
    const paint = (measure: boolean) => {
      let band = state.current.band;
      if (measure) {
        const r = el.getBoundingClientRect();
        band = bandOf(r.left + r.width / 2);
      }
      const busy = live.current.draw(ctx, angle.current, performance.now());
      state.current = { band, dirty: false, busy };
    };
    paint(true);
    return onFrame((dt, frame) => {
      const { turning: t } = live.current;
      if (t.moving) angle.current = (angle.current + (dt / 1000) * (360 / t.period)) % 360;
      const s = state.current;
      if (s.dirty) paint(true);
      else if (s.busy || (t.moving && isBandFrame(frame, s.band))) paint(false);
    });
  }, [canvas, resetKey]);

  return invalidate.current;
}

// A 2D surface that turns: it advances an angle and redraws at the rate its
// motion needs (see canvas/frames), or on the next frame when something it
// shows changed. A surface that stands still, or is out of sight, takes no
// frames.

import { useEffect, useRef, type RefObject } from 'react';
import { addMotion, bandOf, motionHeld, stepInterval, wakeMotion, watchShown, type MotionClient } from '../canvas/frames';
import { surfaceContext } from './surfaceContext';

export interface Turning {
  moving: boolean;
  /** Seconds per full turn (360°). */
  period: number;
  /** Device pixels a second that the fastest drawn point travels while turning. */
  speedPx: number;
}

/**
 * Draws through `draw(ctx, angle, now)`; `draw` returns true while it wants
 * every frame (a transition). Returns a stable function that asks for a
 * redraw on the next frame.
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
  const wake = useRef<(redraw: boolean) => void>(() => {});
  const invalidate = useRef(() => wake.current(true));

  useEffect(() => {
    const el = canvas.current;
    const ctx = el ? surfaceContext(el) : null;
    if (!el || !ctx) return;
    let busy = false;
    let shown = true;
    let changed = true;
    const client: MotionClient = {
      interval: Infinity,
      band: 0,
      step(dt) {
        const t = live.current.turning;
        const held = motionHeld(el);
        if (t.moving && !held) angle.current = (angle.current + (dt / 1000) * (360 / t.period)) % 360;
        // Held still during a drag: redrawing the same picture would still
        // cost a repaint of the surface on every drag frame.
        if (!shown || (held && !changed && !busy)) return;
        if (changed) {
          // The band is measured when something changed, not on every turn:
          // reading layout between other items' writes forces a style pass.
          const r = el.getBoundingClientRect();
          client.band = bandOf(r.left + r.width / 2);
          changed = false;
        }
        busy = live.current.draw(ctx, angle.current, performance.now());
        pace();
      },
    };
    const pace = () => {
      const t = live.current.turning;
      client.interval = busy ? 0 : t.moving && shown ? stepInterval(t.speedPx) : Infinity;
    };
    client.step(0);
    const remove = addMotion(client);
    const unwatch = watchShown(el, (s) => {
      if (s === shown) return;
      shown = s;
      changed = true;
      pace();
      wakeMotion(client, s);
    });
    wake.current = (redraw) => {
      if (redraw) changed = true;
      pace();
      wakeMotion(client, redraw);
    };
    return () => {
      remove();
      unwatch();
      wake.current = () => {};
    };
  }, [canvas, resetKey]);

  useEffect(() => wake.current(false), [turning.moving, turning.period, turning.speedPx]);

  return invalidate.current;
}

// A 2D surface that turns: it advances an angle while moving and redraws in
// its screen band's frames (see canvas/frames), or on the next frame when
// something it shows changed. A surface that stands still takes no frames.

import { useEffect, useRef, type RefObject } from 'react';
import { bandOf, isBandFrame, motionHeld, onFrame } from '../canvas/frames';

export interface Turning {
  moving: boolean;
  /** Seconds per full turn (360°). */
  period: number;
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
  const band = useRef(0);
  const wake = useRef<() => void>(() => {});
  const invalidate = useRef(() => wake.current());

  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;
    // The band is measured when something changed, not on every turn: reading
    // layout between other items' writes would force a style pass each time.
    const paint = (measure: boolean): boolean => {
      if (measure) {
        const r = el.getBoundingClientRect();
        band.current = bandOf(r.left + r.width / 2);
      }
      return live.current.draw(ctx, angle.current, performance.now());
    };
    let dirty = false;
    let busy = paint(true);
    let stop: (() => void) | null = null;
    const loop = () => {
      stop ??= onFrame((dt, frame) => {
        const { turning: t } = live.current;
        const turns = t.moving && !motionHeld(el);
        if (turns) angle.current = (angle.current + (dt / 1000) * (360 / t.period)) % 360;
        if (dirty) {
          dirty = false;
          busy = paint(true);
        } else if (busy || (turns && isBandFrame(frame, band.current))) {
          busy = paint(false);
        }
        if (!t.moving && !busy && !dirty) {
          stop?.();
          stop = null;
        }
      });
    };
    wake.current = () => {
      dirty = true;
      loop();
    };
    if (live.current.turning.moving || busy) loop();
    return () => {
      stop?.();
      wake.current = () => {};
    };
  }, [canvas, resetKey, turning.moving]);

  return invalidate.current;
}

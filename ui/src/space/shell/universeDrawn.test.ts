import { describe, expect, it } from 'vitest';
import { UNIVERSE_DRAWN_EVENT, announceUniverseDrawn } from './universeDrawn';

/** A window whose animation frames run when the test says. */
function fakeWindow() {
  const target = new EventTarget();
  let frames: FrameRequestCallback[] = [];
  const fired: number[] = [];
  let frame = 0;
  target.addEventListener(UNIVERSE_DRAWN_EVENT, () => fired.push(frame));
  const win = Object.assign(target, {
    requestAnimationFrame(cb: FrameRequestCallback) {
      frames.push(cb);
      return frames.length;
    },
  }) as unknown as Window;
  const nextFrame = () => {
    frame += 1;
    const run = frames;
    frames = [];
    for (const cb of run) cb(frame * 16);
  };
  return { win, fired, nextFrame };
}

describe('announceUniverseDrawn', () => {
  it('fires once, on the second frame after the call, however often it is asked', () => {
    const { win, fired, nextFrame } = fakeWindow();
    announceUniverseDrawn(win);
    announceUniverseDrawn(win); // a remount
    nextFrame();
    expect(fired).toEqual([]);
    nextFrame();
    nextFrame();
    expect(fired).toEqual([2]);
  });
});

import { afterEach, describe, expect, it } from 'vitest';
import { holdMotion, motionHeld } from './frames';

describe('holding motion during a drag', () => {
  afterEach(() => holdMotion(null));

  it('holds everything outside the kept elements, reading the kept set live', () => {
    const dragged = document.createElement('div');
    const inside = dragged.appendChild(document.createElement('canvas'));
    const follower = document.createElement('div');
    const other = document.createElement('canvas');
    const keep = new Set<Element>([dragged]);

    expect(motionHeld(other)).toBe(false);
    holdMotion(keep);
    expect([motionHeld(inside), motionHeld(dragged), motionHeld(other), motionHeld(follower)]).toEqual([false, false, true, true]);
    keep.add(follower);
    expect(motionHeld(follower)).toBe(false);
    holdMotion(null);
    expect(motionHeld(other)).toBe(false);
  });

  it('holds everything when nothing is kept, as while a tray card is carried', () => {
    holdMotion(new Set());
    expect(motionHeld(document.createElement('canvas'))).toBe(true);
    expect(motionHeld(null)).toBe(false);
  });
});

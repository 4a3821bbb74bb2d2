// Rectangles: the rubber band, the selection box and the tray marquee.

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function rectFromPoints(a: { x: number; y: number }, b: { x: number; y: number }): Rect {
  return { left: Math.min(a.x, b.x), top: Math.min(a.y, b.y), right: Math.max(a.x, b.x), bottom: Math.max(a.y, b.y) };
}

export function rectAround(c: { x: number; y: number }, halfW: number, halfH = halfW): Rect {
  return { left: c.x - halfW, top: c.y - halfH, right: c.x + halfW, bottom: c.y + halfH };
}

export function contains(r: Rect, p: { x: number; y: number }): boolean {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

export function intersects(a: Rect, b: Rect): boolean {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

/** The union of the rectangles grown by `grow` on every side; null for none. */
export function unionRect(rects: readonly Rect[], grow = 0): Rect | null {
  if (rects.length === 0) return null;
  const u = rects.reduce((acc, r) => ({
    left: Math.min(acc.left, r.left),
    top: Math.min(acc.top, r.top),
    right: Math.max(acc.right, r.right),
    bottom: Math.max(acc.bottom, r.bottom),
  }));
  return { left: u.left - grow, top: u.top - grow, right: u.right + grow, bottom: u.bottom + grow };
}

export const BAND_SHOW_AFTER = 12;
export const BAND_MIN_SIDE = 20;

export type BandOutcome = 'clear' | 'select';

/**
 * What a released rubber band does: without movement, or narrower or lower
 * than 20 px on screen, it clears the selection; otherwise it selects.
 */
export function bandOutcome(moved: boolean, widthPx: number, heightPx: number): BandOutcome {
  if (!moved || widthPx < BAND_MIN_SIDE || heightPx < BAND_MIN_SIDE) return 'clear';
  return 'select';
}

/** Half-side of the square a globe counts as in the selection box. */
export function globeSelectionHalfSide(gallerySize: boolean): number {
  return gallerySize ? 75 : 28;
}

export const SELECTION_BOX_GROW = 14;

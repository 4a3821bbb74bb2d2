// Where a tour step's highlight and bubble go. Pure geometry over rectangles
// measured by the player.

import type { TourAnchor } from './tours';

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Viewport {
  width: number;
  height: number;
}

/** A highlight cut out of the dimmed window; soft ones are a blurred ellipse without a ring. */
export interface Highlight {
  rect: Rect;
  soft: boolean;
}

export interface AnchorEnvironment {
  viewport: Viewport;
  /** The main view's rectangle while the space canvas is shown, else null. */
  canvas: Rect | null;
  /** Rectangle of the staging tray, when there is one. */
  tray: Rect | null;
  /** Rectangle of the element carrying an anchor, when it is on screen. */
  element(anchor: TourAnchor): Rect | null;
}

export const ANCHOR_PAD = 6;
export const BUBBLE_WIDTH = 340;
export const BUBBLE_HEIGHT = 190;
export const BUBBLE_HEIGHT_WITH_PICTURE = 400;
const GAP = 18;
const EDGE = 16;
const ARROW_INSET = 18;

export function grow(r: Rect, by: number): Rect {
  return { left: r.left - by, top: r.top - by, width: r.width + 2 * by, height: r.height + 2 * by };
}

export function anchorHighlight(anchor: TourAnchor | undefined, env: AnchorEnvironment): Highlight | null {
  if (!anchor) return null;
  const { width, height } = env.viewport;
  if (anchor === 'canvas') {
    if (!env.canvas) return null;
    const side = 0.42 * Math.min(width, height);
    return { soft: true, rect: { left: (width - side) / 2, top: (height - side) / 2 + 10, width: side, height: side } };
  }
  if (anchor === 'tray') {
    if (env.tray) return { soft: false, rect: grow(env.tray, ANCHOR_PAD) };
    if (!env.canvas) return null;
    const c = env.canvas;
    const bandWidth = Math.min(0.56 * c.width, 620);
    return { soft: true, rect: { left: c.left + (c.width - bandWidth) / 2, top: c.top + 4, width: bandWidth, height: 96 } };
  }
  const r = env.element(anchor);
  return r ? { soft: false, rect: grow(r, ANCHOR_PAD) } : null;
}

export interface BubblePlacement {
  left: number;
  top: number;
  width: number;
  height: number;
  /** Where the arrow sits, from the bubble's left edge; null when the bubble is not beside an anchor. */
  arrowX: number | null;
  side: 'below' | 'above' | 'middle';
}

const clamp = (v: number, lo: number, hi: number): number => Math.max(lo, Math.min(hi, v));

export function placeBubble(highlight: Highlight | null, hasPicture: boolean, viewport: Viewport): BubblePlacement {
  const width = BUBBLE_WIDTH;
  const height = hasPicture ? BUBBLE_HEIGHT_WITH_PICTURE : BUBBLE_HEIGHT;
  const middle = (left: number, arrowX: number | null): BubblePlacement => ({
    left,
    top: (viewport.height - height) / 2,
    width,
    height,
    arrowX,
    side: 'middle',
  });
  if (!highlight) return middle((viewport.width - width) / 2, null);

  const r = highlight.rect;
  const centreX = r.left + r.width / 2;
  const left = clamp(centreX - width / 2, EDGE, Math.max(EDGE, viewport.width - EDGE - width));
  const arrowX = clamp(centreX - left, ARROW_INSET, width - ARROW_INSET);

  const below = r.top + r.height + GAP;
  if (below + height <= viewport.height) return { left, top: below, width, height, arrowX, side: 'below' };
  const above = r.top - GAP - height;
  if (above >= EDGE) return { left, top: above, width, height, arrowX, side: 'above' };
  return middle(left, null);
}

// The floating Create palette: where it starts, how far it may be dragged,
// and where its six buttons sit on the circle around the grip.

export const PALETTE_SIZE = 176;
export const BUTTON_RADIUS = 58;
const MIN_START_LEFT = 20;
const MIN_START_TOP = 80;
/** Keeps the palette clear of the header. */
const MIN_TOP = 56;

export interface Point {
  x: number;
  y: number;
}

export function initialPalettePosition(width: number, height: number): Point {
  return {
    x: Math.max(MIN_START_LEFT, (width - PALETTE_SIZE) / 2),
    y: Math.max(MIN_START_TOP, (height - PALETTE_SIZE) / 2),
  };
}

/** Top-left corner kept inside the window and below the header. */
export function clampPalette(p: Point, width: number, height: number): Point {
  const maxX = Math.max(0, width - PALETTE_SIZE);
  const maxY = Math.max(MIN_TOP, height - PALETTE_SIZE);
  return { x: Math.min(maxX, Math.max(0, p.x)), y: Math.min(maxY, Math.max(MIN_TOP, p.y)) };
}

/** Offset from the centre of button `index`, starting at the top and going clockwise every 60°. */
export function buttonOffset(index: number): Point {
  const angle = (index * Math.PI) / 3;
  return { x: BUTTON_RADIUS * Math.sin(angle), y: -BUTTON_RADIUS * Math.cos(angle) };
}

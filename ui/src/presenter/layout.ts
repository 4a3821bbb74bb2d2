// Geometry and stepping rules of the presenter, free of the page.

export const FACE_COUNT = 6;
export const GRID_TILE_W = 190;
export const GRID_TILE_H = 142.5;
export const GRID_GAP = 14;
export const GRID_ZOOM_MIN = 0.4;
export const GRID_ZOOM_MAX = 1.8;
export const GRID_FAR_BELOW = 0.65;
export const CUBE_ZOOM_MIN = 0.45;
export const CUBE_ZOOM_MAX = 2.2;
export const TILT_LIMIT = 88;

export const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

/** Seats on each face for n slides: 1, 2 side by side, or 2 × 2. */
export function seatsPerFace(n: number): 1 | 2 | 4 {
  if (n <= 6) return 1;
  if (n <= 12) return 2;
  return 4;
}

/**
 * Slide indices riding each face, face by face in slide order; null marks a
 * blank seat.
 */
export function cubeFaces(n: number): (number | null)[][] {
  const seats = seatsPerFace(n);
  const riding = Math.min(n, seats * FACE_COUNT);
  return Array.from({ length: FACE_COUNT }, (_, face) =>
    Array.from({ length: seats }, (_, seat) => {
      const i = face * seats + seat;
      return i < riding ? i : null;
    }),
  );
}

/** Face transforms in the order ArrowRight reaches them, pushed out by half the edge. */
export function faceTransform(face: number, half: number): string {
  const turns = ['rotateY(0deg)', 'rotateY(-90deg)', 'rotateY(180deg)', 'rotateY(90deg)', 'rotateX(90deg)', 'rotateX(-90deg)'];
  return `${turns[face] ?? turns[0]} translateZ(${half}px)`;
}

export function faceSize(width: number, height: number): number {
  return 0.52 * Math.min(width, height);
}

export function gridColumns(n: number): number {
  if (n <= 4) return 2;
  if (n <= 9) return 3;
  if (n <= 16) return 4;
  if (n <= 24) return 6;
  return 7;
}

/** The grid zoom at which the whole deck fits the window. */
export function fitGridZoom(n: number, width: number, height: number): number {
  const cols = gridColumns(n);
  const rows = Math.max(1, Math.ceil(n / cols));
  const availW = width * 0.94 - 72;
  const availH = height * 0.88 - 72;
  const fit = Math.min(
    availW / (cols * GRID_TILE_W + (cols - 1) * GRID_GAP),
    availH / (rows * GRID_TILE_H + (rows - 1) * GRID_GAP),
  );
  return clamp(Number.isFinite(fit) ? fit * 0.97 : 1, GRID_ZOOM_MIN, GRID_ZOOM_MAX);
}

/** The slide `step` away from `index`, wrapping at both ends. */
export function stepSlide(index: number, step: number, count: number): number {
  if (count <= 0) return 0;
  return (((index + step) % count) + count) % count;
}

/** The turn a 90° snap lands on. */
export function snapTurn(turn: number, step: 1 | -1): number {
  return Math.round((turn + step * 90) / 90) * 90;
}

export function zoomCube(zoom: number, deltaY: number): number {
  return clamp(zoom - 0.0012 * deltaY, CUBE_ZOOM_MIN, CUBE_ZOOM_MAX);
}

export function zoomGrid(zoom: number, deltaY: number): number {
  return clamp(zoom - 0.0015 * deltaY, GRID_ZOOM_MIN, GRID_ZOOM_MAX);
}

export function cubeTransform(zoom: number, tilt: number, turn: number): string {
  return `scale3d(${zoom}, ${zoom}, ${zoom}) rotateX(${tilt}deg) rotateY(${turn}deg)`;
}

/** Text cut to `n` characters with an ellipsis. */
export function cut(text: string, n: number): string {
  return text.length > n ? `${text.slice(0, n).trimEnd()}…` : text;
}

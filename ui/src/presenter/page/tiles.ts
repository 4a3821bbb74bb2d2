// Slide tiles for the cube faces and the grid.

import { cut } from '../layout';
import type { Slide } from '../payload';
import { cubeDrawingImg, drawingImg, el, textEl } from './dom';

export const UNTITLED = 'Untitled';

export type TilePlace = 'cube' | 'grid';

const TEXT_LIMIT: Record<TilePlace, { withDrawing: number; without: number }> = {
  cube: { withDrawing: 0, without: 180 },
  grid: { withDrawing: 200, without: 420 },
};

/** `rasterPx`: on the cube, drawings become bitmaps of about the seat's size. */
export function buildTile(slide: Slide, index: number, place: TilePlace, rasterPx = 512): HTMLElement {
  const tile = el('div', `lum-pr-tile lum-pr-tile-${place}`);
  const drawing = place === 'cube' ? cubeDrawingImg(slide.svg, 'lum-pr-tile-drawing', rasterPx) : drawingImg(slide.svg, 'lum-pr-tile-drawing');
  if (drawing) tile.append(drawing);
  tile.append(textEl('div', 'lum-pr-tile-title', slide.title.trim() || UNTITLED));
  const limit = drawing ? TEXT_LIMIT[place].withDrawing : TEXT_LIMIT[place].without;
  if (limit > 0 && slide.textPlain) tile.append(textEl('div', 'lum-pr-tile-text', cut(slide.textPlain, limit)));
  tile.append(textEl('span', 'lum-pr-tile-number', String(index + 1)));
  return tile;
}

export function blankTile(): HTMLElement {
  return el('div', 'lum-pr-tile lum-pr-tile-cube lum-pr-tile-blank');
}

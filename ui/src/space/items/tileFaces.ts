// The faces of globe tiles, rendered once into bitmaps: copying pixels is far
// cheaper than drawing vector images or text on every redraw.

import type { CardSummary } from '../../cards/meta';
import type { Id } from '../state/types';
import { cardLabel, drawingUrl, excerpt } from './cardSummaries';
import { loadedImage } from './images';

export type Mark = 'match' | 'alert' | 'highlight' | null;

export const MARK_COLOURS: Record<Exclude<Mark, null>, string> = { match: '#6fa6c9', alert: '#FF6452', highlight: '#FFDE3D' };

/** A gallery tile: the drawing, or the card's number, on white. False while the drawing loads. */
function paintSmall(ctx: CanvasRenderingContext2D, w: number, h: number, s: CardSummary, index: number): boolean {
  ctx.fillStyle = '#fbfbfd';
  ctx.fillRect(0, 0, w, h);
  const url = drawingUrl(s);
  const img = url ? loadedImage(url) : null;
  if (img) {
    const k = Math.min(w / img.naturalWidth, h / img.naturalHeight);
    const iw = img.naturalWidth * k;
    const ih = img.naturalHeight * k;
    ctx.drawImage(img, (w - iw) / 2, (h - ih) / 2, iw, ih);
  } else if (!url) {
    ctx.fillStyle = '#15171c';
    ctx.font = `${Math.round(h * 0.45)}px "Space Mono", monospace`;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(String(index + 1), w / 2, h / 2);
  }
  return !url || !!img;
}

const TEXT_FONT = '"Atkinson Hyperlegible", system-ui, sans-serif';

/**
 * A focused tile: the drawing on white with its label under it, or, on the
 * wireframe colour with a top border in it, the headline and the start of
 * the text.
 */
function paintLarge(ctx: CanvasRenderingContext2D, w: number, h: number, s: CardSummary, index: number, wire: string): boolean {
  const url = drawingUrl(s);
  const label = cardLabel(s, index);
  ctx.textAlign = 'left';
  ctx.textBaseline = 'top';
  if (url) {
    ctx.fillStyle = '#fbfbfd';
    ctx.fillRect(0, 0, w, h);
    const img = loadedImage(url);
    const ih = h - 18;
    if (img) {
      const k = Math.min(w / img.naturalWidth, ih / img.naturalHeight);
      ctx.drawImage(img, (w - img.naturalWidth * k) / 2, (ih - img.naturalHeight * k) / 2, img.naturalWidth * k, img.naturalHeight * k);
    }
    ctx.fillStyle = '#15171c';
    ctx.font = `700 11px ${TEXT_FONT}`;
    ctx.fillText(clip(ctx, label, w - 12), 6, h - 15);
    return !!img;
  }
  ctx.fillStyle = '#13151a';
  ctx.fillRect(0, 0, w, h);
  ctx.globalAlpha = 0.16;
  ctx.fillStyle = wire;
  ctx.fillRect(0, 0, w, h);
  ctx.globalAlpha = 1;
  ctx.fillRect(0, 0, w, 3);
  ctx.fillStyle = '#eceef2';
  ctx.font = `700 12px ${TEXT_FONT}`;
  ctx.fillText(clip(ctx, label, w - 16), 8, 9);
  ctx.fillStyle = '#80848e';
  ctx.font = `11px ${TEXT_FONT}`;
  wrapLines(ctx, excerpt(s.textPlain, 120), 8, 28, w - 16, 14, Math.floor((h - 32) / 14));
  return true;
}

function clip(ctx: CanvasRenderingContext2D, text: string, width: number): string {
  if (ctx.measureText(text).width <= width) return text;
  let t = text;
  while (t.length > 1 && ctx.measureText(`${t}…`).width > width) t = t.slice(0, -1);
  return `${t}…`;
}

/** Draws `text` in at most `maxLines` lines of `width`. */
export function wrapLines(ctx: CanvasRenderingContext2D, text: string, x: number, y: number, width: number, lineHeight: number, maxLines: number): void {
  const words = text.split(/\s+/).filter(Boolean);
  let line = '';
  let row = 0;
  for (const w of words) {
    const next = line ? `${line} ${w}` : w;
    if (ctx.measureText(next).width > width && line) {
      ctx.fillText(line, x, y + row * lineHeight, width);
      line = w;
      if (++row >= maxLines) return;
    } else {
      line = next;
    }
  }
  if (line && row < maxLines) ctx.fillText(line, x, y + row * lineHeight, width);
}

interface Face {
  summary: CardSummary;
  key: string;
  bitmap: HTMLCanvasElement;
  complete: boolean;
}

const faces = new Map<string, Face>();
const MAX_FACES = 4000;

/** The bitmap of a card's tile face at `w` × `h` stage units and `res` device pixels per unit. */
export function tileFace(cardId: Id, s: CardSummary, index: number, mark: Mark, w: number, h: number, res: number, large: boolean, wire: string): HTMLCanvasElement {
  const id = `${cardId}|${w}|${res}`;
  const key = `${index}|${mark}|${large ? wire : ''}`;
  let f = faces.get(id);
  if (!f || f.summary !== s || f.key !== key || !f.complete) {
    const bitmap = f?.bitmap ?? document.createElement('canvas');
    bitmap.width = Math.max(1, Math.round(w * res));
    bitmap.height = Math.max(1, Math.round(h * res));
    const ctx = bitmap.getContext('2d');
    let complete = true;
    if (ctx) {
      ctx.setTransform(res, 0, 0, res, 0, 0);
      complete = large ? paintLarge(ctx, w, h, s, index, wire) : paintSmall(ctx, w, h, s, index);
      if (mark) {
        ctx.strokeStyle = MARK_COLOURS[mark];
        ctx.lineWidth = Math.max(1, h * (large ? 0.03 : 0.08));
        ctx.strokeRect(0, 0, w, h);
      }
    }
    f = { summary: s, key, bitmap, complete };
    if (faces.size >= MAX_FACES && !faces.has(id)) faces.clear();
    faces.set(id, f);
  }
  return f.bitmap;
}

// A gallery cube (free, moon or orbit rider) drawn on a 2D surface, for the
// same reason globes' tiles are: composited 3D faces are too heavy without a
// GPU. It redraws when its tumble has advanced a step.

import { memo, useContext, useEffect, useRef } from 'react';
import type { CardSummary } from '../../cards/meta';
import type { Id } from '../state/types';
import { cardLabel, drawingUrl, SummaryContext } from './cardSummaries';
import { cubeFaces } from './geometry/projection';
import { MOTION } from './geometry/sizes';
import { loadedImage, onImageLoaded } from './images';
import { useTurning } from './useTurning';
import { surfaceContext } from './surfaceContext';

export interface CubeCanvasProps {
  cardIds: readonly Id[];
  side: number;
  moving: boolean;
  selected: boolean;
  resolution: number;
  alerts: ReadonlySet<Id>;
  highlights: ReadonlySet<Id>;
  matched: ReadonlySet<Id>;
}

type Mark = 'alert' | 'highlight' | 'match' | null;
const MARKS: Record<Exclude<Mark, null>, string> = { alert: '#FF6452', highlight: '#FFDE3D', match: '#6fa6c9' };

function paintFace(ctx: CanvasRenderingContext2D, side: number, s: CardSummary | null, index: number, mark: Mark): boolean {
  let complete = true;
  if (!s) {
    ctx.fillStyle = 'rgba(28, 31, 38, 0.88)';
    ctx.fillRect(0, 0, side, side);
  } else {
    ctx.fillStyle = '#fbfbfd';
    ctx.fillRect(0, 0, side, side);
    const url = drawingUrl(s);
    const img = url ? loadedImage(url) : null;
    complete = !url || !!img;
    const label = cardLabel(s, index);
    ctx.fillStyle = '#15171c';
    ctx.textBaseline = 'top';
    ctx.font = `700 ${Math.max(6, Math.round(side / 9))}px "Atkinson Hyperlegible", system-ui, sans-serif`;
    if (img) {
      const h = side * 0.78;
      const k = Math.min(side / img.naturalWidth, h / img.naturalHeight);
      ctx.drawImage(img, (side - img.naturalWidth * k) / 2, (h - img.naturalHeight * k) / 2, img.naturalWidth * k, img.naturalHeight * k);
      ctx.fillText(label, side * 0.06, side * 0.82, side * 0.88);
    } else {
      wrap(ctx, label, side * 0.06, side * 0.06, side * 0.88, Math.round(side / 8), 4);
    }
  }
  ctx.strokeStyle = mark ? MARKS[mark] : 'rgba(236, 238, 242, 0.35)';
  ctx.lineWidth = mark ? Math.max(1.5, side / 30) : 1;
  ctx.strokeRect(0.5, 0.5, side - 1, side - 1);
  return complete;
}

function wrap(ctx: CanvasRenderingContext2D, text: string, x: number, y: number, width: number, lineHeight: number, maxLines: number): void {
  const words = text.split(/\s+/);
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
  if (line) ctx.fillText(line, x, y + row * lineHeight, width);
}

interface FaceBitmap {
  key: string;
  summary: CardSummary | null;
  bitmap: HTMLCanvasElement;
  complete: boolean;
}

const bitmaps = new Map<string, FaceBitmap>();
const MAX_BITMAPS = 1000;

function faceBitmap(cardId: Id | undefined, s: CardSummary | null, index: number, mark: Mark, side: number, res: number): HTMLCanvasElement {
  const id = `${cardId ?? '-'}|${side}|${res}`;
  const key = `${index}|${mark}`;
  let f = bitmaps.get(id);
  if (!f || f.summary !== s || f.key !== key || !f.complete) {
    const bitmap = f?.bitmap ?? document.createElement('canvas');
    bitmap.width = Math.max(1, Math.round(side * res));
    bitmap.height = bitmap.width;
    const ctx = surfaceContext(bitmap);
    let complete = true;
    if (ctx) {
      ctx.setTransform(res, 0, 0, res, 0, 0);
      complete = paintFace(ctx, side, s, index, mark);
    }
    f = { key, summary: s, bitmap, complete };
    if (bitmaps.size >= MAX_BITMAPS && !bitmaps.has(id)) bitmaps.clear();
    bitmaps.set(id, f);
  }
  return f.bitmap;
}

function CubeCanvasImpl(p: CubeCanvasProps) {
  const source = useContext(SummaryContext);
  const canvas = useRef<HTMLCanvasElement>(null);
  const extent = Math.ceil(p.side * 0.9);
  const box = extent * 2;
  const res = Math.max(0.5, p.resolution);

  const draw = (ctx: CanvasRenderingContext2D, turn: number): boolean => {
    const k = res;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    for (const f of cubeFaces(p.side, turn / 360)) {
      if (!f.front) continue;
      const [a, b, c, d, e, g] = f.m;
      ctx.setTransform(a * k, b * k, c * k, d * k, (e + extent) * k, (g + extent) * k);
      const cardId = p.cardIds[f.face];
      const mark: Mark = cardId === undefined ? null : p.alerts.has(cardId) ? 'alert' : p.highlights.has(cardId) ? 'highlight' : p.matched.has(cardId) ? 'match' : null;
      const s = cardId === undefined ? null : source.summary(cardId);
      ctx.drawImage(faceBitmap(cardId, s, f.face, mark, p.side, k), -p.side / 2, -p.side / 2, p.side, p.side);
    }
    if (p.selected) {
      ctx.setTransform(k, 0, 0, k, extent * k, extent * k);
      ctx.strokeStyle = '#6FA6C9';
      ctx.lineWidth = 2;
      ctx.strokeRect(-p.side / 2 - 6, -p.side / 2 - 6, p.side + 12, p.side + 12);
    }
    return false;
  };

  // One cycle of the tumble counts as a full turn.
  // One cycle of the tumble holds two turns, each about one axis; the corners,
  // half a face diagonal from that axis, are the fastest points.
  const speedPx = (2 * 2 * Math.PI * (p.side / Math.SQRT2) * res) / MOTION.cubeTumble;
  const invalidate = useTurning(canvas, { moving: p.moving, period: MOTION.cubeTumble, speedPx }, draw, `${res}|${extent}`);

  useEffect(() => {
    const off = onImageLoaded(invalidate);
    const unsubscribe = source.subscribe((id) => {
      if (p.cardIds.includes(id)) invalidate();
    });
    return () => {
      off();
      unsubscribe();
    };
  }, [source, invalidate, p.cardIds]);

  useEffect(invalidate, [invalidate, p.cardIds, p.side, p.selected, p.alerts, p.highlights, p.matched]);

  return (
    <canvas
      ref={canvas}
      className="lum-cube__surface"
      width={Math.ceil(box * res)}
      height={Math.ceil(box * res)}
      style={{ width: box, height: box, left: -extent, top: -extent }}
    />
  );
}

export const CubeCanvas = memo(CubeCanvasImpl);

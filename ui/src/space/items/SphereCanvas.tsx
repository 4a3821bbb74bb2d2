// The card tiles of a gallery-size or small globe, drawn on a 2D surface.
// A turning set of dozens of 3D tiles per globe is far too heavy to composite
// without a GPU, so each globe redraws its tiles itself, and only when its
// turn has advanced by a visible step; the steps of different globes fall in
// different frames.

import { memo, useContext, useEffect, useRef } from 'react';
import type { CardSummary } from '../../cards/meta';
import type { Id } from '../state/types';
import { drawingUrl, SummaryContext } from './cardSummaries';
import { onFrame } from '../canvas/frames';
import { glide, tileQuad } from './geometry/projection';
import { GLOBE_DIMS, MOTION, spinSeconds, type GlobeSize } from './geometry/sizes';
import { tilePositions, type SpherePosition } from './geometry/sphere';

/** Degrees the drawn card set advances at a time. */
const STEP_DEG = 0.5;

export interface SphereCanvasProps {
  /** The globe, for staggering its redraws against the others'. */
  seed: string;
  /** Cards on the tiles; null draws `count` blank tiles (a private globe). */
  cardIds: readonly Id[] | null;
  count: number;
  size: Exclude<GlobeSize, 'focused'>;
  wire: string;
  reverse: boolean;
  moving: boolean;
  /** Device pixels per stage unit. */
  resolution: number;
  matched: ReadonlySet<Id>;
  alerts: ReadonlySet<Id>;
  highlights: ReadonlySet<Id>;
}

function hashFraction(s: string): number {
  let h = 2166136261;
  for (let i = 0; i < s.length; i++) h = Math.imul(h ^ s.charCodeAt(i), 16777619);
  return ((h >>> 0) % 1000) / 1000;
}

// ---- drawing images ----

const images = new Map<string, HTMLImageElement>();
const imageWaiters = new Set<() => void>();

function image(url: string): HTMLImageElement | null {
  let img = images.get(url);
  if (!img) {
    img = new Image();
    img.decoding = 'async';
    img.onload = () => {
      for (const w of [...imageWaiters]) w();
    };
    img.src = url;
    images.set(url, img);
  }
  return img.complete && img.naturalWidth > 0 ? img : null;
}

type Mark = 'match' | 'alert' | 'highlight' | null;

const MARK_COLOURS: Record<Exclude<Mark, null>, string> = { match: '#6fa6c9', alert: '#FF6452', highlight: '#FFDE3D' };

/** A tile's face: the drawing, or the card's number, on white. */
function paintTile(ctx: CanvasRenderingContext2D, w: number, h: number, s: CardSummary, index: number, mark: Mark): boolean {
  ctx.fillStyle = '#fbfbfd';
  ctx.fillRect(0, 0, w, h);
  const url = drawingUrl(s);
  const img = url ? image(url) : null;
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
  if (mark) {
    ctx.strokeStyle = MARK_COLOURS[mark];
    ctx.lineWidth = Math.max(1, h * 0.08);
    ctx.strokeRect(0, 0, w, h);
  }
  // A drawing still loading is painted again once it arrives.
  return !url || !!img;
}

interface Face {
  summary: CardSummary;
  key: string;
  bitmap: HTMLCanvasElement;
  complete: boolean;
}

/**
 * Tile faces rendered once into small bitmaps: drawing a vector image or text
 * for every tile on every step would cost far more than copying pixels.
 */
const faces = new Map<string, Face>();

function face(cardId: Id, s: CardSummary, index: number, mark: Mark, w: number, h: number, res: number): HTMLCanvasElement {
  const id = `${cardId}|${w}|${res}`;
  const key = `${index}|${mark}`;
  let f = faces.get(id);
  if (!f || f.summary !== s || f.key !== key || !f.complete) {
    const bitmap = f?.bitmap ?? document.createElement('canvas');
    bitmap.width = Math.max(1, Math.round(w * res));
    bitmap.height = Math.max(1, Math.round(h * res));
    const ctx = bitmap.getContext('2d');
    let complete = true;
    if (ctx) {
      ctx.setTransform(res, 0, 0, res, 0, 0);
      complete = paintTile(ctx, w, h, s, index, mark);
    }
    f = { summary: s, key, bitmap, complete };
    faces.set(id, f);
  }
  return f.bitmap;
}

interface GlideState {
  from: Map<string, SpherePosition>;
  start: number;
}

function SphereCanvasImpl(p: SphereCanvasProps) {
  const source = useContext(SummaryContext);
  const canvas = useRef<HTMLCanvasElement>(null);
  const d = GLOBE_DIMS[p.size];
  const extent = d.radius + Math.hypot(d.tileW, d.tileH) / 2 + 2;
  const box = Math.ceil(extent * 2);
  const res = Math.max(0.5, p.resolution);
  const live = useRef(p);
  live.current = p;
  const angle = useRef(hashFraction(p.seed) * STEP_DEG);
  const drawn = useRef<{ step: number; dirty: boolean }>({ step: NaN, dirty: true });
  const placed = useRef(new Map<string, SpherePosition>());
  const gliding = useRef<GlideState | null>(null);

  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;

    const draw = (now: number) => {
      const q = live.current;
      const positions = tilePositions(q.count);
      const keys = positions.map((_, i) => q.cardIds?.[i] ?? `#${i}`);
      // Tiles glide from where they were to their new places when the count changes.
      const prev = placed.current;
      const moved = keys.some((k, i) => prev.has(k) && (prev.get(k)!.lat !== positions[i].lat || prev.get(k)!.lon !== positions[i].lon));
      if (moved && prev.size) gliding.current = { from: new Map(prev), start: now };
      const g = gliding.current;
      const t = g ? Math.min(1, (now - g.start) / (MOTION.tileGlide * 1000)) : 1;
      if (g && t >= 1) gliding.current = null;
      placed.current = new Map(keys.map((k, i) => [k, positions[i]]));

      const spin = Math.floor(angle.current / STEP_DEG) * STEP_DEG * (q.reverse ? -1 : 1);
      const quads = positions.map((pos, i) => {
        const from = g?.from.get(keys[i]);
        const at = from && t < 1 ? glide(from, pos, easeInOut(t)) : pos;
        return { i, quad: tileQuad(at, spin, d.radius) };
      });
      quads.sort((a, b) => a.quad.z - b.quad.z);

      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, el.width, el.height);
      const k = res;
      for (const { i, quad } of quads) {
        const [a, b, c, dd, e, f] = quad.m;
        ctx.setTransform(a * k, b * k, c * k, dd * k, (e + extent) * k, (f + extent) * k);
        const cardId = q.cardIds?.[i];
        if (!quad.front || cardId === undefined) {
          ctx.fillStyle = q.wire;
          ctx.fillRect(-d.tileW / 2, -d.tileH / 2, d.tileW, d.tileH);
          continue;
        }
        const mark: Mark = q.alerts.has(cardId) ? 'alert' : q.highlights.has(cardId) ? 'highlight' : q.matched.has(cardId) ? 'match' : null;
        ctx.drawImage(face(cardId, source.summary(cardId), i, mark, d.tileW, d.tileH, k), -d.tileW / 2, -d.tileH / 2, d.tileW, d.tileH);
      }
      drawn.current = { step: Math.floor(angle.current / STEP_DEG), dirty: false };
    };

    const frame = (dt: number) => {
      const now = performance.now();
      const q = live.current;
      if (q.moving) angle.current += (dt / 1000) * (360 / spinSeconds(q.size));
      const step = Math.floor(angle.current / STEP_DEG);
      if (drawn.current.dirty || step !== drawn.current.step || gliding.current) draw(now);
    };

    const redraw = () => {
      drawn.current.dirty = true;
    };
    const stopFrames = onFrame(frame);
    imageWaiters.add(redraw);
    const unsubscribe = source.subscribe((id) => {
      if (live.current.cardIds?.includes(id)) redraw();
    });
    draw(performance.now());
    return () => {
      stopFrames();
      imageWaiters.delete(redraw);
      unsubscribe();
    };
  }, [source, extent, res, d]);

  // Any change of what is drawn redraws on the next frame.
  useEffect(() => {
    drawn.current.dirty = true;
  }, [p.cardIds, p.count, p.wire, p.reverse, p.matched, p.alerts, p.highlights]);

  return (
    <canvas
      ref={canvas}
      className="lum-globe__tiles"
      width={Math.ceil(box * res)}
      height={Math.ceil(box * res)}
      style={{ width: box, height: box, left: d.orb / 2 - extent, top: d.orb / 2 - extent }}
    />
  );
}

function easeInOut(t: number): number {
  return t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) ** 2 / 2;
}

export const SphereCanvas = memo(SphereCanvasImpl);

// A gallery-size or small globe drawn on one 2D surface: halo, wireframe,
// rings, the turning card tiles and the title. Dozens of composited 3D tiles
// per globe are far too heavy without a GPU, and every separately drawn part
// painted over a neighbour's surface would need a layer of its own, so the
// whole globe is one surface. What does not turn is drawn once into two
// bitmaps (behind and in front of the tiles); each redraw copies those and
// places the tiles.

import { memo, useContext, useEffect, useMemo, useRef } from 'react';
import type { CardSummary } from '../../cards/meta';
import type { ThemeMode } from '../state/colours';
import type { Id } from '../state/types';
import { drawingUrl, SummaryContext } from './cardSummaries';
import { glide, tileQuad } from './geometry/projection';
import { GLOBE_DIMS, MOTION, spinSeconds, type GlobeSize } from './geometry/sizes';
import { tilePositions, type SpherePosition } from './geometry/sphere';
import { wireframePaths } from './geometry/wireframe';
import { loadedImage, onImageLoaded } from './images';
import { useTurning } from './useTurning';
import { surfaceContext } from './surfaceContext';

export interface SphereCanvasProps {
  /** Cards on the tiles; null draws `count` blank tiles (a private globe). */
  cardIds: readonly Id[] | null;
  count: number;
  size: Exclude<GlobeSize, 'focused'>;
  wire: string;
  /** Ring colour; null without rings. */
  ring: string | null;
  title: string;
  mode: ThemeMode;
  selected: boolean;
  reverse: boolean;
  moving: boolean;
  /** Device pixels per stage unit. */
  resolution: number;
  matched: ReadonlySet<Id>;
  alerts: ReadonlySet<Id>;
  highlights: ReadonlySet<Id>;
}

type Mark = 'match' | 'alert' | 'highlight' | null;

const MARK_COLOURS: Record<Exclude<Mark, null>, string> = { match: '#6fa6c9', alert: '#FF6452', highlight: '#FFDE3D' };
const TEXT = { space: '#ECEEF2', paper: '#15171C' } as const;
const ACCENT = { space: '#6FA6C9', paper: '#D23A2E' } as const;
const HALO = { space: '#08090B', paper: '#FFFFFF' } as const;
const RAD = Math.PI / 180;

// ---- tile faces ----

/** A tile's face: the drawing, or the card's number, on white. False while the drawing loads. */
function paintTile(ctx: CanvasRenderingContext2D, w: number, h: number, s: CardSummary, index: number, mark: Mark): boolean {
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
  if (mark) {
    ctx.strokeStyle = MARK_COLOURS[mark];
    ctx.lineWidth = Math.max(1, h * 0.08);
    ctx.strokeRect(0, 0, w, h);
  }
  return !url || !!img;
}

interface Face {
  summary: CardSummary;
  key: string;
  bitmap: HTMLCanvasElement;
  complete: boolean;
}

/** Tile faces rendered once: copying pixels is far cheaper than drawing vector images or text per redraw. */
const faces = new Map<string, Face>();
const MAX_FACES = 4000;

function face(cardId: Id, s: CardSummary, index: number, mark: Mark, w: number, h: number, res: number): HTMLCanvasElement {
  const id = `${cardId}|${w}|${res}`;
  const key = `${index}|${mark}`;
  let f = faces.get(id);
  if (!f || f.summary !== s || f.key !== key || !f.complete) {
    const bitmap = f?.bitmap ?? document.createElement('canvas');
    bitmap.width = Math.max(1, Math.round(w * res));
    bitmap.height = Math.max(1, Math.round(h * res));
    const ctx = surfaceContext(bitmap);
    let complete = true;
    if (ctx) {
      ctx.setTransform(res, 0, 0, res, 0, 0);
      complete = paintTile(ctx, w, h, s, index, mark);
    }
    f = { summary: s, key, bitmap, complete };
    if (faces.size >= MAX_FACES && !faces.has(id)) faces.clear();
    faces.set(id, f);
  }
  return f.bitmap;
}

// ---- what does not turn ----

const RING_WIDTH: Record<'gallery' | 'attached', [number, number]> = { gallery: [5, 2], attached: [2.5, 1] };
// 8 px for a moon drew under 6 px at the usual stage scale, too small to read.
const TITLE_FONT: Record<'gallery' | 'attached', number> = { gallery: 12, attached: 10 };

function ringHalf(ctx: CanvasRenderingContext2D, size: 'gallery' | 'attached', colour: string, half: 'back' | 'front'): void {
  const d = GLOBE_DIMS[size];
  const slant = Math.cos(72 * RAD);
  const [outer, inner] = RING_WIDTH[size];
  ctx.save();
  ctx.rotate(-22 * RAD);
  ctx.strokeStyle = colour;
  // The far half runs over the top (from π to 2π), the near half under the bottom.
  const [from, to] = half === 'back' ? [Math.PI, 2 * Math.PI] : [0, Math.PI];
  for (const [r, w, alpha] of [
    [d.ringOuter / 2, outer * 2.6, 0.12],
    [d.ringOuter / 2, outer, 0.75],
    [d.ringInner / 2, inner, 0.5],
  ] as const) {
    ctx.globalAlpha = alpha;
    ctx.lineWidth = w;
    ctx.beginPath();
    ctx.ellipse(0, 0, r, r * slant, 0, from, to);
    ctx.stroke();
  }
  ctx.restore();
}

function paintBack(ctx: CanvasRenderingContext2D, p: SphereCanvasProps): void {
  const d = GLOBE_DIMS[p.size];
  const r = d.orb / 2;
  if (p.ring) ringHalf(ctx, p.size, p.ring, 'back');
  const halo = ctx.createRadialGradient(-r * 0.2, -r * 0.3, 0, 0, 0, r * 1.15);
  halo.addColorStop(0, withAlpha(p.wire, 0.22));
  halo.addColorStop(0.75, withAlpha(p.wire, 0.06));
  halo.addColorStop(1, withAlpha(p.wire, 0));
  ctx.fillStyle = halo;
  ctx.beginPath();
  ctx.arc(0, 0, r * 1.15, 0, 2 * Math.PI);
  ctx.fill();
  const wire = wireframePaths(r);
  ctx.strokeStyle = p.wire;
  ctx.lineWidth = p.size === 'gallery' ? 0.8 : 0.5;
  ctx.globalAlpha = 0.45;
  for (const m of wire.meridians) ctx.stroke(new Path2D(m));
  for (const q of wire.parallels) {
    ctx.globalAlpha = q.lat === 0 ? 0.85 : 0.45;
    ctx.lineWidth = (p.size === 'gallery' ? 0.8 : 0.5) * (q.lat === 0 ? 1.75 : 1);
    ctx.stroke(new Path2D(q.d));
  }
  ctx.globalAlpha = 1;
  if (p.selected) {
    ctx.strokeStyle = ACCENT[p.mode];
    ctx.lineWidth = 2;
    ctx.beginPath();
    ctx.arc(0, 0, r + 8, 0, 2 * Math.PI);
    ctx.stroke();
  }
}

function paintFront(ctx: CanvasRenderingContext2D, p: SphereCanvasProps): void {
  const d = GLOBE_DIMS[p.size];
  if (p.ring) ringHalf(ctx, p.size, p.ring, 'front');
  const untitled = p.title.trim() === '' || p.title === 'Untitled';
  const font = TITLE_FONT[p.size];
  ctx.font = `${font}px "Space Mono", monospace`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'bottom';
  ctx.fillStyle = TEXT[p.mode];
  ctx.globalAlpha = untitled ? 0.45 : 1;
  // The title sits at the bottom of the globe's element, under the orb.
  const baseline = d.boxH - d.boxW / 2 - 2;
  const text = ellipsis(ctx, untitled ? 'Untitled' : p.title, p.size === 'gallery' ? 200 : 90);
  // A halo in the canvas colour keeps the title readable over a passing moon or a sign.
  ctx.strokeStyle = HALO[p.mode];
  ctx.lineWidth = 3;
  ctx.lineJoin = 'round';
  ctx.strokeText(text, 0, baseline);
  ctx.fillText(text, 0, baseline);
  ctx.globalAlpha = 1;
}

function ellipsis(ctx: CanvasRenderingContext2D, text: string, width: number): string {
  if (ctx.measureText(text).width <= width) return text;
  let t = text;
  while (t.length > 1 && ctx.measureText(`${t}…`).width > width) t = t.slice(0, -1);
  return `${t}…`;
}

function withAlpha(colour: string, alpha: number): string {
  const m = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(colour);
  if (!m) return colour;
  const h = m[1].length === 3 ? m[1].replace(/./g, (c) => c + c) : m[1];
  const n = parseInt(h, 16);
  return `rgba(${n >> 16}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

function staticLayer(box: number, extent: number, res: number, paint: (ctx: CanvasRenderingContext2D) => void): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = Math.ceil(box * res);
  c.height = Math.ceil(box * res);
  const ctx = surfaceContext(c);
  if (ctx) {
    ctx.setTransform(res, 0, 0, res, extent * res, extent * res);
    paint(ctx);
  }
  return c;
}

// ---- the surface ----

interface GlideState {
  from: Map<string, SpherePosition>;
  start: number;
}

/** How far the surface reaches from the globe's centre: the rings, the tiles and the title. */
export function surfaceExtent(size: 'gallery' | 'attached'): number {
  const d = GLOBE_DIMS[size];
  return Math.ceil(Math.max(d.radius + Math.hypot(d.tileW, d.tileH) / 2, d.ringOuter / 2 + 6, d.boxH - d.boxW / 2) + 2);
}

function SphereCanvasImpl(p: SphereCanvasProps) {
  const source = useContext(SummaryContext);
  const canvas = useRef<HTMLCanvasElement>(null);
  const d = GLOBE_DIMS[p.size];
  // Drawn around the globe's centre, which is this surface's parent's corner.
  const extent = surfaceExtent(p.size);
  const box = extent * 2;
  const res = Math.max(0.5, p.resolution);
  const placed = useRef(new Map<string, SpherePosition>());
  const gliding = useRef<GlideState | null>(null);

  const back = useMemo(
    () => staticLayer(box, extent, res, (ctx) => paintBack(ctx, p)),
    [box, extent, res, p.size, p.ring, p.wire, p.selected, p.mode],
  );
  const front = useMemo(
    () => staticLayer(box, extent, res, (ctx) => paintFront(ctx, p)),
    [box, extent, res, p.size, p.ring, p.title, p.mode],
  );

  const draw = (ctx: CanvasRenderingContext2D, turn: number, now: number): boolean => {
    const positions = tilePositions(p.count);
    const keys = positions.map((_, i) => p.cardIds?.[i] ?? `#${i}`);
    // Tiles glide from where they were to their new places when the count changes.
    const prev = placed.current;
    const moved = keys.some((k, i) => prev.has(k) && (prev.get(k)!.lat !== positions[i].lat || prev.get(k)!.lon !== positions[i].lon));
    if (moved) gliding.current = { from: new Map(prev), start: now };
    const g = gliding.current;
    const t = g ? Math.min(1, (now - g.start) / (MOTION.tileGlide * 1000)) : 1;
    if (g && t >= 1) gliding.current = null;
    placed.current = new Map(keys.map((k, i) => [k, positions[i]]));

    const spin = p.reverse ? -turn : turn;
    const quads = positions.map((pos, i) => {
      const from = g?.from.get(keys[i]);
      const at = from && t < 1 ? glide(from, pos, easeInOut(t)) : pos;
      return { i, quad: tileQuad(at, spin, d.radius) };
    });
    quads.sort((a, b) => a.quad.z - b.quad.z);

    const k = res;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    ctx.drawImage(back, 0, 0);
    ctx.fillStyle = p.wire;
    for (const { i, quad } of quads) {
      const [a, b, c, dd, e, f] = quad.m;
      ctx.setTransform(a * k, b * k, c * k, dd * k, (e + extent) * k, (f + extent) * k);
      const cardId = p.cardIds?.[i];
      if (!quad.front || cardId === undefined) {
        ctx.fillRect(-d.tileW / 2, -d.tileH / 2, d.tileW, d.tileH);
        continue;
      }
      const mark: Mark = p.alerts.has(cardId) ? 'alert' : p.highlights.has(cardId) ? 'highlight' : p.matched.has(cardId) ? 'match' : null;
      ctx.drawImage(face(cardId, source.summary(cardId), i, mark, d.tileW, d.tileH, k), -d.tileW / 2, -d.tileH / 2, d.tileW, d.tileH);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(front, 0, 0);
    return gliding.current !== null;
  };

  // A tile's far corner is the fastest point of the turn.
  const reach = Math.hypot(d.radius, Math.hypot(d.tileW, d.tileH) / 2) * res;
  const period = spinSeconds(p.size);
  const invalidate = useTurning(canvas, { moving: p.moving, period, speedPx: (2 * Math.PI * reach) / period }, draw, `${res}|${extent}`);

  useEffect(() => {
    const off = onImageLoaded(invalidate);
    const unsubscribe = source.subscribe((id) => {
      if (p.cardIds?.includes(id)) invalidate();
    });
    return () => {
      off();
      unsubscribe();
    };
  }, [source, invalidate, p.cardIds]);

  // Any change of what is drawn redraws on the next frame.
  useEffect(invalidate, [invalidate, back, front, p.cardIds, p.count, p.reverse, p.matched, p.alerts, p.highlights]);

  return (
    <canvas
      ref={canvas}
      className="lum-globe__surface"
      width={Math.ceil(box * res)}
      height={Math.ceil(box * res)}
      style={{ width: box, height: box, left: -extent, top: -extent }}
    />
  );
}

function easeInOut(t: number): number {
  return t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) ** 2 / 2;
}

export const SphereCanvas = memo(SphereCanvasImpl);

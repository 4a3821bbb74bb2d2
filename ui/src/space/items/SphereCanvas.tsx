// A globe drawn on one 2D surface: halo, wireframe, rings, the turning card
// tiles and (below gallery and small globes) the title. Dozens of composited
// 3D tiles per globe are far too heavy without a GPU, engines without one
// flatten them (back tiles show through the front), and every separately
// drawn part painted over a neighbour's surface would need a layer of its
// own, so the whole globe is one surface. What does not turn is drawn once
// into two bitmaps (behind and in front of the tiles); each redraw copies
// those and places the tiles. The focused globe's surface takes clicks: a
// tile opens its card, the outer ring and the sphere open colour pickers.

import { memo, useContext, useEffect, useMemo, useRef, type MouseEvent } from 'react';
import type { ThemeMode } from '../state/colours';
import type { Id } from '../state/types';
import { SummaryContext } from './cardSummaries';
import { glide, onRingFront, quadContains, RING_SLANT, tileQuad, type TileQuad } from './geometry/projection';
import { GLOBE_DIMS, MOTION, spinSeconds, type GlobeSize } from './geometry/sizes';
import { tilePositions, type SpherePosition } from './geometry/sphere';
import { wireframePaths } from './geometry/wireframe';
import { onImageLoaded } from './images';
import { tileFace, type Mark } from './tileFaces';
import { useTurning } from './useTurning';

export interface SphereCanvasProps {
  /** Cards on the tiles; null draws `count` blank tiles (a private globe). */
  cardIds: readonly Id[] | null;
  count: number;
  size: GlobeSize;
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
  onCardClick?(cardId: Id): void;
  onRingClick?(): void;
  onWireframeClick?(): void;
}

const TEXT = { space: '#ECEEF2', paper: '#15171C' } as const;
const ACCENT = { space: '#6FA6C9', paper: '#D23A2E' } as const;
const RAD = Math.PI / 180;

// ---- what does not turn ----

const RING_WIDTH: Record<GlobeSize, [number, number]> = { gallery: [5, 2], attached: [2.5, 1], focused: [14, 2] };
const TITLE_FONT: Record<GlobeSize, number> = { gallery: 12, attached: 8, focused: 0 };

function ringHalf(ctx: CanvasRenderingContext2D, size: GlobeSize, colour: string, half: 'back' | 'front'): void {
  const d = GLOBE_DIMS[size];
  const slant = RING_SLANT;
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
  const line = p.size === 'attached' ? 0.5 : p.size === 'gallery' ? 0.8 : 1;
  ctx.lineWidth = line;
  ctx.globalAlpha = 0.45;
  for (const m of wire.meridians) ctx.stroke(new Path2D(m));
  for (const q of wire.parallels) {
    ctx.globalAlpha = q.lat === 0 ? 0.85 : 0.45;
    ctx.lineWidth = line * (q.lat === 0 ? 1.75 : 1);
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
  // The focused globe's title is an element of its own (it is editable).
  if (p.size === 'focused') return;
  const untitled = p.title.trim() === '' || p.title === 'Untitled';
  const font = TITLE_FONT[p.size];
  ctx.font = `${font}px "Space Mono", monospace`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'bottom';
  ctx.fillStyle = TEXT[p.mode];
  ctx.globalAlpha = untitled ? 0.45 : 1;
  // The title sits at the bottom of the globe's element, under the orb.
  const baseline = d.boxH - d.boxW / 2 - 2;
  ctx.fillText(ellipsis(ctx, untitled ? 'Untitled' : p.title, p.size === 'gallery' ? 200 : 90), 0, baseline);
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
  const ctx = c.getContext('2d');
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
export function surfaceExtent(size: GlobeSize): number {
  const d = GLOBE_DIMS[size];
  const title = size === 'focused' ? 0 : d.boxH - d.boxW / 2;
  return Math.ceil(Math.max(d.radius + Math.hypot(d.tileW, d.tileH) / 2, d.ringOuter / 2 + RING_WIDTH[size][0], title) + 2);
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
  const drawn = useRef<{ quad: TileQuad; cardId: Id | undefined }[]>([]);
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
        // Backs are dimmed so the far side reads as far; blank fronts get an
        // edge so that overlapping tiles of one colour stay apart.
        ctx.globalAlpha = quad.front ? 1 : 0.5;
        ctx.fillRect(-d.tileW / 2, -d.tileH / 2, d.tileW, d.tileH);
        ctx.globalAlpha = 1;
        if (quad.front) {
          ctx.strokeStyle = 'rgba(8, 9, 11, 0.55)';
          ctx.lineWidth = Math.max(0.6, d.tileH / 40);
          ctx.strokeRect(-d.tileW / 2, -d.tileH / 2, d.tileW, d.tileH);
        }
        continue;
      }
      const mark: Mark = p.alerts.has(cardId) ? 'alert' : p.highlights.has(cardId) ? 'highlight' : p.matched.has(cardId) ? 'match' : null;
      const bitmap = tileFace(cardId, source.summary(cardId), i, mark, d.tileW, d.tileH, k, p.size === 'focused', p.wire);
      ctx.drawImage(bitmap, -d.tileW / 2, -d.tileH / 2, d.tileW, d.tileH);
    }
    drawn.current = quads.map(({ i, quad }) => ({ quad, cardId: p.cardIds?.[i] }));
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

  const interactive = !!(p.onCardClick || p.onRingClick || p.onWireframeClick);
  /** What a click at a client point would hit, nearest first: the front of the outer ring, a tile, the sphere. */
  const hit = (e: MouseEvent<HTMLCanvasElement>): { kind: 'ring' } | { kind: 'card'; cardId: Id } | { kind: 'sphere' } | null => {
    const r = e.currentTarget.getBoundingClientRect();
    const x = ((e.clientX - r.left) / (r.width || 1)) * box - extent;
    const y = ((e.clientY - r.top) / (r.height || 1)) * box - extent;
    if (p.ring && p.onRingClick && onRingFront(x, y, d.ringOuter / 2, RING_WIDTH[p.size][0])) return { kind: 'ring' };
    for (let k = drawn.current.length - 1; k >= 0; k--) {
      const { quad, cardId } = drawn.current[k];
      if (quad.front && cardId !== undefined && quadContains(quad.m, d.tileW, d.tileH, x, y)) return { kind: 'card', cardId };
    }
    return Math.hypot(x, y) <= d.orb / 2 ? { kind: 'sphere' } : null;
  };
  const onClick = (e: MouseEvent<HTMLCanvasElement>) => {
    const h = hit(e);
    if (h?.kind === 'card') p.onCardClick?.(h.cardId);
    else if (h?.kind === 'ring') p.onRingClick?.();
    else if (h?.kind === 'sphere') p.onWireframeClick?.();
  };
  const onMove = (e: MouseEvent<HTMLCanvasElement>) => {
    const h = hit(e);
    const clickable = h?.kind === 'card' ? !!p.onCardClick : h?.kind === 'ring' ? !!p.onRingClick : h ? !!p.onWireframeClick : false;
    e.currentTarget.style.cursor = clickable ? 'pointer' : '';
  };

  return (
    <canvas
      ref={canvas}
      className={`lum-globe__surface${interactive ? ' is-interactive' : ''}`}
      width={Math.ceil(box * res)}
      height={Math.ceil(box * res)}
      style={{ width: box, height: box, left: -extent, top: -extent }}
      onClick={interactive ? onClick : undefined}
      onMouseMove={interactive ? onMove : undefined}
    />
  );
}

function easeInOut(t: number): number {
  return t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) ** 2 / 2;
}

export const SphereCanvas = memo(SphereCanvasImpl);

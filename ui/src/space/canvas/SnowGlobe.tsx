// The snow globe: a turning wireframe orb with falling snow, drawn on a 2D
// surface. It stands still in still mode and when the system asks for
// reduced motion.

import { useEffect, useRef } from 'react';
import type { ThemeMode } from '../state/colours';
import { addMotion, bandOf, motionHeld, stepInterval, type MotionClient } from './frames';

const SIZE = 150;
const R = 71;
const C = 75;
const TILT = 0.34;
const TURN = 0.004;
/** The fastest flake's fall, in CSS pixels per display frame. */
const MAX_FALL = 0.65;

interface Flake {
  x: number;
  y: number;
  r: number;
  v: number;
  drift: number;
  phase: number;
}

function makeFlakes(random: () => number): Flake[] {
  return Array.from({ length: 42 }, () => ({
    x: random() * SIZE,
    y: random() * SIZE,
    r: 0.5 + random() * 1.6,
    v: 0.15 + random() * (MAX_FALL - 0.15),
    drift: (random() * 2 - 1) * 0.175,
    phase: random() * Math.PI * 2,
  }));
}

function prefersReducedMotion(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

/** One frame: the sphere's lines with depth-dependent opacity, the cap and the flakes inside. */
function draw(ctx: CanvasRenderingContext2D, angle: number, flakes: Flake[], mode: ThemeMode, t: number): void {
  ctx.clearRect(0, 0, SIZE, SIZE);
  const line = mode === 'space' ? '255,255,255' : '60,66,78';
  const project = (lat: number, lon: number): [number, number, number] => {
    const x = Math.cos(lat) * Math.sin(lon + angle);
    const y = -Math.sin(lat);
    const z = Math.cos(lat) * Math.cos(lon + angle);
    // Tilt about the horizontal axis.
    const y2 = y * Math.cos(TILT) - z * Math.sin(TILT);
    const z2 = y * Math.sin(TILT) + z * Math.cos(TILT);
    return [C + x * R, C + y2 * R, z2];
  };
  const stroke = (pts: [number, number, number][]) => {
    for (let i = 1; i < pts.length; i++) {
      const [x0, y0, z0] = pts[i - 1];
      const [x1, y1, z1] = pts[i];
      const depth = ((z0 + z1) / 2 + 1) / 2;
      ctx.strokeStyle = `rgba(${line},${(0.2 + 0.7 * depth).toFixed(3)})`;
      ctx.beginPath();
      ctx.moveTo(x0, y0);
      ctx.lineTo(x1, y1);
      ctx.stroke();
    }
  };
  ctx.lineWidth = 0.8;
  const steps = 36;
  for (const latDeg of [-60, -30, 0, 30, 60]) {
    const lat = (latDeg * Math.PI) / 180;
    stroke(Array.from({ length: steps + 1 }, (_, k) => project(lat, (2 * Math.PI * k) / steps)));
  }
  for (let m = 0; m < 12; m++) {
    const lon = (m * Math.PI) / 6;
    stroke(Array.from({ length: steps / 2 + 1 }, (_, k) => project(-Math.PI / 2 + (Math.PI * k) / (steps / 2), lon)));
  }
  // Snow cap.
  ctx.fillStyle = 'rgba(255,255,255,0.9)';
  ctx.beginPath();
  ctx.ellipse(C, C - R + 7, 26, 7, 0, Math.PI, 0);
  ctx.fill();
  ctx.save();
  ctx.beginPath();
  ctx.arc(C, C, R, 0, Math.PI * 2);
  ctx.clip();
  ctx.fillStyle = mode === 'space' ? '#ffffff' : '#8b95a3';
  for (const f of flakes) {
    ctx.beginPath();
    ctx.arc(f.x + Math.sin(t * 0.05 + f.phase) * 0.22, f.y, f.r, 0, Math.PI * 2);
    ctx.fill();
  }
  ctx.restore();
}

export function SnowGlobe({ mode, still }: { mode: ThemeMode; still: boolean }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const flakes = useRef<Flake[]>(makeFlakes(Math.random));
  const angle = useRef(0);
  const frame = useRef(0);

  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;
    const stand = still || prefersReducedMotion();
    draw(ctx, angle.current, flakes.current, mode, frame.current);
    if (stand) return;
    // Speeds are given per display frame; the flakes move by the time that
    // passed, at the rate the fastest of them needs.
    const client: MotionClient = {
      interval: stepInterval(MAX_FALL * 60 * (window.devicePixelRatio || 1)),
      band: 0,
      step(dt) {
        if (motionHeld(el)) return;
        const k = dt / (1000 / 60);
        frame.current += k;
        angle.current += TURN * k;
        for (const f of flakes.current) {
          f.y += f.v * k;
          f.x += f.drift * k;
          if (f.y > SIZE) f.y -= SIZE;
          if (f.x > SIZE) f.x -= SIZE;
          if (f.x < 0) f.x += SIZE;
        }
        draw(ctx, angle.current, flakes.current, mode, frame.current);
      },
    };
    const r = el.getBoundingClientRect();
    client.band = bandOf(r.left + r.width / 2);
    return addMotion(client);
  }, [mode, still]);

  return <canvas ref={canvas} className="lum-snow" width={SIZE} height={SIZE} title="Snow Globe" data-body />;
}

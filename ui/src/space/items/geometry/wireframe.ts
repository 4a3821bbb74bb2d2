// Wireframe sphere and ring outlines, projected once per size into SVG paths.
// The sphere is seen through the same tilt as its tiles (−22° in the picture
// plane, −8° about the horizontal axis); rings are circles turned −22° in the
// picture plane and 72° about the horizontal axis.

const RAD = Math.PI / 180;
const STEPS = 72;

type P3 = [number, number, number];

function tilt([x, y, z]: P3): [number, number] {
  // rotateX(−8°), then rotateZ(−22°), as CSS applies `rotateZ(-22deg) rotateX(-8deg)`.
  const ax = -8 * RAD;
  const y1 = y * Math.cos(ax) - z * Math.sin(ax);
  const az = -22 * RAD;
  return [x * Math.cos(az) - y1 * Math.sin(az), x * Math.sin(az) + y1 * Math.cos(az)];
}

function path(points: [number, number][]): string {
  return points.map(([x, y], i) => `${i === 0 ? 'M' : 'L'}${x.toFixed(1)} ${y.toFixed(1)}`).join(' ') + ' Z';
}

export interface WireframePaths {
  meridians: string[];
  parallels: { lat: number; d: string }[];
}

const cache = new Map<number, WireframePaths>();

/** Paths of 8 meridians and 5 parallels of a sphere of radius r centred on (0, 0). */
export function wireframePaths(r: number): WireframePaths {
  const hit = cache.get(r);
  if (hit) return hit;
  const meridians: string[] = [];
  for (let i = 0; i < 8; i++) {
    const turn = (180 / 8) * i * RAD;
    const pts: [number, number][] = [];
    for (let k = 0; k < STEPS; k++) {
      const t = (2 * Math.PI * k) / STEPS;
      // A great circle in the x–y plane turned about the vertical axis.
      const x0 = Math.cos(t) * r;
      const y0 = Math.sin(t) * r;
      pts.push(tilt([x0 * Math.cos(turn), y0, x0 * Math.sin(turn)]));
    }
    meridians.push(path(pts));
  }
  const parallels = [-60, -30, 0, 30, 60].map((lat) => {
    const rr = r * Math.cos(lat * RAD);
    const y = -r * Math.sin(lat * RAD);
    const pts: [number, number][] = [];
    for (let k = 0; k < STEPS; k++) {
      const t = (2 * Math.PI * k) / STEPS;
      pts.push(tilt([Math.cos(t) * rr, y, Math.sin(t) * rr]));
    }
    return { lat, d: path(pts) };
  });
  const out = { meridians, parallels };
  cache.set(r, out);
  return out;
}

/** Half of a ring outline of radius r: the far half ("back") or the near one ("front"). */
export function ringArc(r: number, half: 'back' | 'front'): string {
  const ry = r * Math.cos(72 * RAD);
  // Before the in-plane turn the far half is the upper one.
  const sweep = half === 'back' ? 1 : 0;
  return `M ${-r} 0 A ${r} ${ry.toFixed(2)} 0 0 ${sweep} ${r} 0`;
}

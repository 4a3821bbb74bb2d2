// The fixed places of a node's children: 30 slots on each of three shells.
// A slot's position follows from its identifier alone, and the order of
// generation decides which free slot comes first.

export type Vec3 = readonly [number, number, number];
export type SlotKind = 'axis' | 'diag' | 'clock';

export interface Slot {
  id: string;
  shell: 1 | 2 | 3;
  dir: string;
  kind: SlotKind;
  pos: Vec3;
}

export const R = 2;
export const SHELLS = [R, R + 1.5, R + 3] as const;
export const CORE_R = 0.7 * R;

const H = Math.SQRT1_2;
const AXES: Record<string, Vec3> = {
  '+X': [1, 0, 0],
  '-X': [-1, 0, 0],
  '+Y': [0, 1, 0],
  '-Y': [0, -1, 0],
  '+Z': [0, 0, 1],
  '-Z': [0, 0, -1],
};
const DIAGONALS: Record<string, Vec3> = {
  '+X+Z': [H, 0, H],
  '+X-Z': [H, 0, -H],
  '-X-Z': [-H, 0, -H],
  '-X+Z': [-H, 0, H],
};
export const PLANES: Record<string, { right: Vec3; up: Vec3 }> = {
  XY: { right: [1, 0, 0], up: [0, 1, 0] },
  YZ: { right: [0, 0, 1], up: [0, 1, 0] },
  XZ: { right: [1, 0, 0], up: [0, 0, 1] },
  DA: { right: [H, 0, -H], up: [0, 1, 0] },
  DB: { right: [H, 0, H], up: [0, 1, 0] },
};
const HOURS = [2, 4, 8, 10] as const;
const C30 = Math.cos(Math.PI / 6);
const S30 = Math.sin(Math.PI / 6);
const HOUR_FACTORS: Record<number, [number, number]> = { 2: [C30, S30], 4: [C30, -S30], 8: [-C30, -S30], 10: [-C30, S30] };

function clockDir(plane: string, hour: number): Vec3 | null {
  const p = Object.hasOwn(PLANES, plane) ? PLANES[plane] : undefined;
  const f = HOUR_FACTORS[hour];
  if (!p || !f) return null;
  return [f[0] * p.right[0] + f[1] * p.up[0], f[0] * p.right[1] + f[1] * p.up[1], f[0] * p.right[2] + f[1] * p.up[2]];
}

/** Direction keys in slot order: axes, diagonals, then clock positions plane by plane. */
export const DIRECTION_KEYS: readonly string[] = [
  ...Object.keys(AXES),
  ...Object.keys(DIAGONALS),
  ...Object.keys(PLANES).flatMap((plane) => HOURS.map((h) => `${plane}${h}`)),
];

function dirInfo(key: string): { dir: Vec3; kind: SlotKind } | null {
  if (Object.hasOwn(AXES, key)) return { dir: AXES[key], kind: 'axis' };
  if (Object.hasOwn(DIAGONALS, key)) return { dir: DIAGONALS[key], kind: 'diag' };
  const m = /^(XY|YZ|XZ|DA|DB)(2|4|8|10)$/.exec(key);
  if (!m) return null;
  const dir = clockDir(m[1], Number(m[2]));
  if (!dir) return null;
  return { dir, kind: m[1] === 'DA' || m[1] === 'DB' ? 'diag' : 'clock' };
}

/** The slot an identifier names, or null for an unknown one. */
export function parseSlot(id: string): Slot | null {
  const m = /^R([123])_(.+)$/.exec(id);
  if (!m) return null;
  const info = dirInfo(m[2]);
  if (!info) return null;
  const shell = Number(m[1]) as 1 | 2 | 3;
  const r = SHELLS[shell - 1];
  return { id, shell, dir: m[2], kind: info.kind, pos: [info.dir[0] * r, info.dir[1] * r, info.dir[2] * r] };
}

export function slotPosition(id: string): Vec3 | null {
  return parseSlot(id)?.pos ?? null;
}

let cached: readonly Slot[] | null = null;

/** All 90 slots in their fixed order. */
export function genSlots(): readonly Slot[] {
  if (cached) return cached;
  const out: Slot[] = [];
  for (const shell of [1, 2, 3] as const) {
    for (const dir of DIRECTION_KEYS) out.push(parseSlot(`R${shell}_${dir}`) as Slot);
  }
  cached = out;
  return out;
}

/** The unit direction of a slot's key (used for guides and docking points). */
export function directionOf(dirKey: string): Vec3 | null {
  return dirInfo(dirKey)?.dir ?? null;
}

// Drawing sizes and motion constants of globes and cubes, in stage units.

export type GlobeSize = 'gallery' | 'focused' | 'attached';

export interface GlobeDims {
  orb: number;
  ringOuter: number;
  ringInner: number;
  tileW: number;
  tileH: number;
  /** Distance of the tiles from the centre. */
  radius: number;
  /** The element the globe is drawn in (orb plus title); the focused one is scaled to fit. */
  boxW: number;
  boxH: number;
}

export const GLOBE_DIMS: Readonly<Record<GlobeSize, GlobeDims>> = {
  gallery: { orb: 150, ringOuter: 240, ringInner: 195, tileW: 60, tileH: 35, radius: 71, boxW: 165, boxH: 200 },
  focused: { orb: 540, ringOuter: 880, ringInner: 720, tileW: 170, tileH: 96, radius: 260, boxW: 600, boxH: 660 },
  attached: { orb: 56, ringOuter: 89, ringInner: 72, tileW: 20, tileH: 12, radius: 26, boxW: 61, boxH: 72 },
};

export const CUBE_SIDE = { gallery: 76, moon: 56, focused: 340 } as const;

/** Seconds per turn or lap. */
export const MOTION = {
  spinGallery: 33,
  spinFocused: 50,
  moonRevolution: 24,
  orbitLap: 44,
  cubeTumble: 52,
  cubeShake: 0.45,
  tileGlide: 0.75,
} as const;

export const MOON_RADIUS = 109;

/** Spin time of the tile set for a drawing size. */
export function spinSeconds(size: GlobeSize): number {
  return size === 'focused' ? MOTION.spinFocused : MOTION.spinGallery;
}

/** Scale of the 600 × 660 focused globe for the window's inner height. */
export function focusedGlobeScale(windowHeight: number): number {
  if (windowHeight <= 640) return 0.7;
  if (windowHeight <= 720) return 0.8;
  if (windowHeight <= 820) return 0.9;
  return 1;
}

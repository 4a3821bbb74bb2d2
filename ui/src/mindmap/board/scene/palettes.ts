// Colours of the two board palettes and of the levels.

import type { Palette } from '../params';

export interface Colours {
  background: string;
  grid: string;
  x: string;
  y: string;
  z: string;
  ink: string;
  amber: string;
  accent: string;
  filled: string;
  empty: string;
  spoke: string;
  webbing: string;
  rim: string;
  band: string;
  plusInk: string;
  plusHalo: string;
}

export const PALETTES: Record<Palette, Colours> = {
  space: {
    background: '#08090b', grid: '#3a5573', x: '#ff5a5f', y: '#3ddc84', z: '#4aa3ff', ink: '#e8f1f8', amber: '#ffd166',
    accent: '#6fa6c9', filled: '#ffffff', empty: '#3a5573', spoke: '#ffffff', webbing: '#8a9bb0', rim: '#6f8aa3',
    band: '#000000', plusInk: '#ffffff', plusHalo: 'rgba(0,0,0,0.4)',
  },
  paper: {
    background: '#ffffff', grid: '#c7ccd4', x: '#e0443f', y: '#2f9e63', z: '#2f7fd0', ink: '#15171c', amber: '#b98a14',
    accent: '#d23a2e', filled: '#d92d20', empty: '#9095a0', spoke: '#000000', webbing: '#b7bdc6', rim: '#9aa3ad',
    band: '#ffffff', plusInk: '#15171c', plusHalo: 'rgba(255,255,255,0.65)',
  },
};

export const LEVEL2 = '#4169e1';
export const LEVEL3 = '#808080';

export function levelColour(level: number, palette: Palette): string {
  if (level <= 1) return PALETTES[palette].filled;
  return level === 2 ? LEVEL2 : LEVEL3;
}

/** The two strokes of an empty slot's "+" marker: [horizontal, vertical]. */
export function markerColours(dir: string): [string, string] {
  const RED = '#e02a2a', BLUE = '#4aa3ff', GREEN = '#3ddc84', RED2 = '#ff5a5f', AMBER = '#ffd166';
  if (dir === '+Y' || dir === '-Y') return ['#ffffff', RED];
  if (dir === '+X' || dir === '-X') return [BLUE, GREEN];
  if (dir === '+Z' || dir === '-Z') return [GREEN, RED2];
  if (dir.startsWith('XY')) return [BLUE, BLUE];
  if (dir.startsWith('YZ')) return [RED2, RED2];
  if (dir.startsWith('XZ')) return [GREEN, GREEN];
  if (dir.startsWith('DA') || dir.startsWith('DB')) return [AMBER, AMBER];
  return [GREEN, AMBER];
}

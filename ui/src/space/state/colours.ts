// Colour palettes and the rules for entered and theme-dependent colours.

import type { PopTextColor } from './types';

export type PaletteGroup = 'Topic' | 'Attention' | 'Neutral';

export interface PaletteColour {
  name: string;
  hex: string;
  group: PaletteGroup;
}

/** Globe ring, wireframe and icon palette, in the order the picker shows it. */
export const PALETTE: readonly PaletteColour[] = [
  { group: 'Topic', name: 'Orange', hex: '#FF7A00' },
  { group: 'Topic', name: 'Amber', hex: '#FFBD00' },
  { group: 'Topic', name: 'Green', hex: '#16C25A' },
  { group: 'Topic', name: 'Blue', hex: '#1E9BFF' },
  { group: 'Topic', name: 'Purple', hex: '#7A5CFF' },
  { group: 'Topic', name: 'Pink', hex: '#FF4FB0' },
  { group: 'Topic', name: 'Teal', hex: '#09C2B8' },
  { group: 'Attention', name: 'Red', hex: '#FF3B30' },
  { group: 'Attention', name: 'Yellow', hex: '#FFD400' },
  { group: 'Neutral', name: 'Gray', hex: '#8A8A8A' },
  { group: 'Neutral', name: 'White', hex: '#FFFFFF' },
  { group: 'Neutral', name: 'Black', hex: '#111111' },
  { group: 'Neutral', name: 'Crimson', hex: '#E0180F' },
];

export const PALETTE_GROUPS: readonly PaletteGroup[] = ['Topic', 'Attention', 'Neutral'];

export const DEFAULT_RING_COLOR = '#9298A3';
/** Wireframe of a globe without its own, on the canvas and in the colour picker. */
export const DEFAULT_WIREFRAME_CANVAS = '#80848E';
/** Wireframe of a globe without its own, in the focused view and small glyphs. */
export const DEFAULT_WIREFRAME_FOCUSED = '#94a3b8';

/** Ring and wireframe override while a card of the globe has a due alert / highlight. */
export const ALERT_COLOUR = '#FF6452';
export const HIGHLIGHT_COLOUR = '#FFDE3D';

export interface PopFill {
  name: string;
  hex: string;
}

export const POP_FILLS: readonly PopFill[] = [
  { name: 'Neon Yellow', hex: '#ffff00' },
  { name: 'Electric Purple', hex: '#be00fe' },
  { name: 'Acid Green', hex: '#9fff00' },
  { name: 'Neon Pink', hex: '#ff6ec7' },
];
export const DEFAULT_POP_FILL = '#ffff00';

export const POP_TEXT_COLOURS: Readonly<Record<PopTextColor, string>> = {
  black: '#15171c',
  white: '#ffffff',
  grey: '#5a5e68',
  red: '#e63329',
};

const HEX = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

/** "#" followed by 3 or 6 hex digits. */
export function isHexColour(value: string): boolean {
  return HEX.test(value);
}

/**
 * A typed hex colour, with or without "#", as stored: lower case with "#"
 * and as many digits as typed. Null when it is not 3 or 6 hex digits.
 */
export function normaliseHexInput(input: string): string | null {
  const t = input.trim();
  const body = t.startsWith('#') ? t.slice(1) : t;
  const candidate = `#${body.toLowerCase()}`;
  return isHexColour(candidate) ? candidate : null;
}

function expandHex(hex: string): string {
  const h = hex.toLowerCase();
  return h.length === 4 ? `#${h[1]}${h[1]}${h[2]}${h[2]}${h[3]}${h[3]}` : h;
}

const THEME_NEUTRAL = new Set(['#000000', '#111111', '#ffffff']);

export type ThemeMode = 'space' | 'paper';

/** Black, near-black and white follow the theme; every other colour is drawn as stored. */
export function themeNeutralColour(colour: string, mode: ThemeMode): string {
  if (!isHexColour(colour) || !THEME_NEUTRAL.has(expandHex(colour))) return colour;
  return mode === 'space' ? '#ffffff' : '#000000';
}

// Reading a template's optional fields for drawing: stored data may carry
// NaN, text or odd colours, which fall back to the defaults instead of
// drawing garbage.

import { DEFAULT_POP_FILL, isHexColour, POP_TEXT_COLOURS } from '../state/colours';
import type { PopTextColor, Template } from '../state/types';

export function numOr(v: unknown, fallback: number): number {
  return typeof v === 'number' && Number.isFinite(v) ? v : fallback;
}

function expand(hex: string): string {
  const h = hex.toLowerCase();
  return h.length === 4 ? `#${h[1]}${h[1]}${h[2]}${h[2]}${h[3]}${h[3]}` : h;
}

/** A colour that passes the hex rule, as #rrggbb; the fallback otherwise. */
export function hexOr(v: unknown, fallback: string): string {
  return typeof v === 'string' && isHexColour(v) ? expand(v) : fallback;
}

export function popFillOf(t: Template): string {
  return hexOr(t.popFill, DEFAULT_POP_FILL);
}

export function popTextColourOf(t: Template): string {
  const name = t.popTextColor;
  return typeof name === 'string' && Object.hasOwn(POP_TEXT_COLOURS, name) ? POP_TEXT_COLOURS[name as PopTextColor] : POP_TEXT_COLOURS.black;
}

export function popFontSize(w: number): number {
  return Math.max(12, Math.round(0.11 * w));
}

/** A template's box, with stored nonsense replaced by its creation size. */
export function boxOf(t: Template, fallback: { w: number; h: number }): { w: number; h: number } {
  const w = numOr(t.w, fallback.w);
  const h = numOr(t.h, fallback.h);
  return { w: w > 0 ? w : fallback.w, h: h > 0 ? h : fallback.h };
}

// What the card editor holds while a card is open, how it is read from the
// record and what it writes back. Pure rules; the component owns the state.

import { alertAtOf, alertInputOf, type AlertInput } from './alertTime';
import { sanitizeCardHtml } from './sanitize';
import {
  DEFAULT_TEXT_PANEL_RATIO,
  DEFAULT_TEXT_SIZE,
  TEXT_SIZES,
  type CardMeta,
  type CardMetaPatch,
  type TextSize,
} from '../meta/types';

export interface EditorFields {
  headline: string;
  textHtml: string;
  textSize: TextSize;
  tags: string[];
  searchPhrases: string;
  textPanelRatio: number;
  alert: AlertInput;
  drawingText: string;
}

/** Tags as a card may hold them: trimmed, non-empty, each once. */
export function cleanTags(tags: readonly unknown[] | undefined): string[] {
  const out: string[] = [];
  for (const t of tags ?? []) {
    if (typeof t !== 'string') continue;
    const tag = t.trim();
    if (tag !== '' && !out.includes(tag)) out.push(tag);
  }
  return out;
}

export function fieldsFromRecord(record: CardMeta, snapshotText: string): EditorFields {
  return {
    headline: record.headline ?? '',
    textHtml: sanitizeCardHtml(record.textHtml ?? ''),
    textSize: record.textSize ?? DEFAULT_TEXT_SIZE,
    tags: cleanTags(record.tags),
    searchPhrases: record.searchPhrases ?? '',
    textPanelRatio: record.textPanelRatio ?? DEFAULT_TEXT_PANEL_RATIO,
    alert: alertInputOf(record.alertAt, record.alertKind),
    drawingText: snapshotText !== '' ? snapshotText : (record.drawingText ?? ''),
  };
}

/** Every field the editor owns; an inactive alert and an empty drawing text are written as absent. */
export function recordPatch(f: EditorFields): CardMetaPatch {
  const alertAt = alertAtOf(f.alert);
  return {
    headline: f.headline,
    textHtml: f.textHtml,
    textSize: f.textSize,
    tags: f.tags,
    searchPhrases: f.searchPhrases,
    textPanelRatio: f.textPanelRatio,
    alertAt,
    alertKind: alertAt === undefined ? undefined : (f.alert.kind ?? undefined),
    drawingText: f.drawingText === '' ? undefined : f.drawingText,
  };
}

/** Enter in the tag field: the trimmed text joins the tags unless empty or already there. */
export function addTag(tags: readonly string[], text: string): string[] {
  const tag = text.trim();
  return tag === '' || tags.includes(tag) ? [...tags] : [...tags, tag];
}

export function stepTextSize(size: TextSize, by: -1 | 1): TextSize {
  const i = TEXT_SIZES.indexOf(size) + by;
  return TEXT_SIZES[Math.max(0, Math.min(TEXT_SIZES.length - 1, i))];
}

export const TEXT_SIZE_STYLE: Record<TextSize, { fontSize: number; lineHeight: number }> = {
  sm: { fontSize: 12, lineHeight: 1.55 },
  md: { fontSize: 13, lineHeight: 1.6 },
  lg: { fontSize: 15, lineHeight: 1.6 },
  xl: { fontSize: 17, lineHeight: 1.6 },
};

/** The link row's text as an address, or null when it cancels. */
export function linkAddress(text: string): string | null {
  const t = text.trim();
  if (t === '' || t.toLowerCase() === 'https://') return null;
  return /^https?:\/\//i.test(t) ? t : `https://${t}`;
}

export function linkLabel(address: string): string {
  return address.replace(/^https?:\/\//i, '');
}

/** The divider's ratio for a pointer at `x` over a body spanning left..left+width. */
export function ratioAt(x: number, left: number, width: number): number {
  if (!(width > 0)) return DEFAULT_TEXT_PANEL_RATIO;
  return Math.max(0, Math.min(1, (x - left) / width));
}

export const showsWriting = (ratio: number): boolean => ratio > 0.02;
export const showsDrawing = (ratio: number): boolean => ratio < 0.98;

export const CARD_WIDTH = 720;
export const CARD_HEIGHT = 460;
export const MIN_ZOOM = 0.6;

/** Ctrl + wheel over the overlay: the new scale, kept between 0.6 and the largest that fits. */
export function zoomed(scale: number, deltaY: number, viewport: { width: number; height: number }): number {
  const fit = Math.min(1.7, (viewport.width - 190) / CARD_WIDTH, (viewport.height - 48) / CARD_HEIGHT);
  const max = Math.max(MIN_ZOOM, fit);
  const next = scale * Math.exp(-0.0015 * deltaY);
  return Math.max(MIN_ZOOM, Math.min(max, next));
}

const collapse = (s: string): string => s.replace(/\s+/g, ' ').trim();

/** Every text inside a drawing snapshot, each distinct string once, in document order. */
export function drawingTextFromSvg(svg: string | null | undefined): string {
  if (!svg) return '';
  const found: string[] = [];
  const add = (s: string): void => {
    const t = collapse(s);
    if (t !== '' && !found.includes(t)) found.push(t);
  };
  try {
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    for (const el of Array.from(doc.querySelectorAll('text, tspan, foreignObject'))) add(el.textContent ?? '');
  } catch {
    /* the raw pass below still reads it */
  }
  // Markup the parser rejects still carries its words.
  for (const m of svg.matchAll(/<(text|foreignObject)\b[^>]*>([\s\S]*?)<\/\1\s*>/gi)) {
    add(m[2].replace(/<[^>]*>/g, ' ').replace(/&[#a-z0-9]+;/gi, ' '));
  }
  return found.join(' ');
}

export const PRIOR_STAMP = 'Prior to 06/30/26 (when card dates were added)';

export function stampText(ms: number | undefined, locale?: string): string {
  if (typeof ms !== 'number' || !Number.isFinite(ms)) return PRIOR_STAMP;
  return new Date(ms).toLocaleString(locale, {
    year: 'numeric',
    month: 'short',
    day: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
  });
}

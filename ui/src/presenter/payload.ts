// The presenter payload: the only thing a presenter window receives. Built in
// the main window from card records, read back in the presenter, where it is
// checked field by field because anything of our origin could have written it.

import createDOMPurify, { type DOMPurify } from 'dompurify';
import { collapseWhitespace, htmlToPlainText } from '../cards/meta/htmlText';

export const PRESENTER_MAX_SLIDES = 30;
export const PAYLOAD_VERSION = 1;
/** Generous caps for one slide's fields; longer values are cut, not trusted. */
export const MAX_TITLE_CHARS = 2_000;
export const MAX_TEXT_CHARS = 200_000;
export const MAX_SVG_CHARS = 4_000_000;

export type HeadlineColor = 'white' | 'red' | 'grey';
export const HEADLINE_COLORS: readonly HeadlineColor[] = ['white', 'red', 'grey'];

export interface Slide {
  title: string;
  textHtml: string;
  textPlain: string;
  svg: string;
}

export interface PresenterPayload {
  v: number;
  globeName: string;
  headline: string;
  headlineColor: HeadlineColor;
  slides: Slide[];
}

export interface CardInput {
  title?: string;
  textHtml?: string;
  svg?: string;
}

let purifier: DOMPurify | null = null;

function svgPurifier(): DOMPurify | null {
  if (purifier) return purifier;
  if (typeof window === 'undefined') return null;
  const p = createDOMPurify(window);
  if (!p.isSupported) return null;
  // A drawing refers only to itself or to embedded pictures: nothing loads from elsewhere.
  p.addHook('uponSanitizeAttribute', (_node, data) => {
    if (data.attrName === 'href' || data.attrName === 'xlink:href') {
      const value = data.attrValue.trim();
      if (!value.startsWith('#') && !/^data:image\//i.test(value)) data.keepAttr = false;
    }
  });
  purifier = p;
  return p;
}

/**
 * A drawing snapshot made safe to store: picture addresses stay only when they
 * are images; markup goes through the SVG profile of the purifier (no
 * scripts, handlers, foreign content, animation of links or outside loads).
 * Empty when nothing safe is left or no parser is at hand.
 */
export function cleanSvg(text: unknown): string {
  if (typeof text !== 'string') return '';
  const t = text.trim();
  if (t === '' || t.length > MAX_SVG_CHARS) return '';
  if (/^data:/i.test(t)) return /^data:image\//i.test(t) && !/^data:image\/svg/i.test(t) ? t : dataSvg(t);
  const p = svgPurifier();
  if (!p || markupDepth(t) > MAX_SVG_DEPTH) return '';
  try {
    const out = p.sanitize(t, {
      USE_PROFILES: { svg: true, svgFilters: true },
      FORBID_TAGS: ['foreignObject', 'animate', 'set', 'animateMotion', 'animateTransform', 'use'],
      RETURN_TRUSTED_TYPE: false,
    });
    return /^\s*<svg[\s>]/i.test(out) ? out : '';
  } catch {
    return '';
  }
}

// An SVG given as a data address is decoded and cleaned like any other markup.
function dataSvg(t: string): string {
  const comma = t.indexOf(',');
  if (comma < 0) return '';
  const head = t.slice(0, comma);
  const body = t.slice(comma + 1);
  try {
    const markup = /;base64$/i.test(head) ? new TextDecoder().decode(Uint8Array.from(atob(body), (c) => c.charCodeAt(0))) : decodeURIComponent(body);
    return /^data:image\/svg/i.test(head) ? cleanSvg(markup) : '';
  } catch {
    return '';
  }
}

/** Nesting deeper than any card editor makes; such text is kept as words only. */
export const MAX_MARKUP_DEPTH = 64;
/** Drawings nest groups a little deeper; beyond this a snapshot is dropped. */
export const MAX_SVG_DEPTH = 128;
const VOID_TAGS = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr']);

/** The deepest element nesting of a fragment, counted from its tags without parsing it. */
export function markupDepth(html: string): number {
  let depth = 0;
  let max = 0;
  for (const m of html.matchAll(/<(\/?)([a-zA-Z][\w-]*)[^>]*?(\/?)>/g)) {
    if (VOID_TAGS.has((m[2] ?? '').toLowerCase()) || m[3] === '/') continue;
    depth = m[1] === '/' ? Math.max(0, depth - 1) : depth + 1;
    max = Math.max(max, depth);
  }
  return max;
}

function escapeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

/** Text HTML and its plain text; absurdly nested markup is flattened to its words first. */
function textOf(html: string): { textHtml: string; textPlain: string } {
  if (markupDepth(html) > MAX_MARKUP_DEPTH) {
    const words = collapseWhitespace(html.replace(/<[^>]*>?/g, ' '));
    return { textHtml: `<p>${escapeText(words)}</p>`, textPlain: words };
  }
  return { textHtml: html, textPlain: collapseWhitespace(htmlToPlainText(html)) };
}

export function slideFromCard(card: CardInput): Slide {
  const title = typeof card.title === 'string' ? card.title.slice(0, MAX_TITLE_CHARS) : '';
  const text = textOf(typeof card.textHtml === 'string' ? card.textHtml.slice(0, MAX_TEXT_CHARS) : '');
  return { title, ...text, svg: cleanSvg(card.svg) };
}

/** The first 30 cards as slides, in their order. */
export function buildSlidesFromCards(cards: readonly CardInput[]): Slide[] {
  return cards.slice(0, PRESENTER_MAX_SLIDES).map(slideFromCard);
}

export function headlineColorOf(value: unknown): HeadlineColor {
  return HEADLINE_COLORS.includes(value as HeadlineColor) ? (value as HeadlineColor) : 'white';
}

export function makePayload(globeName: string, headline: string, color: unknown, slides: Slide[]): PresenterPayload {
  return {
    v: PAYLOAD_VERSION,
    globeName: globeName.slice(0, MAX_TITLE_CHARS),
    headline: headline.trim().slice(0, MAX_TITLE_CHARS),
    headlineColor: headlineColorOf(color),
    slides,
  };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const text = (value: unknown, max: number): string => (typeof value === 'string' ? value.slice(0, max) : '');

/**
 * A stored value as a payload, or null when it is not one or has no slides.
 * Slides are rebuilt from their strings (the SVG cleaned again); other fields
 * and inherited keys are ignored.
 */
export function parsePayload(value: unknown): PresenterPayload | null {
  if (!isRecord(value) || !Array.isArray(value.slides)) return null;
  const slides: Slide[] = [];
  for (const raw of value.slides.slice(0, PRESENTER_MAX_SLIDES)) {
    if (!isRecord(raw)) continue;
    slides.push(slideFromCard({ title: text(raw.title, MAX_TITLE_CHARS), textHtml: text(raw.textHtml, MAX_TEXT_CHARS), svg: text(raw.svg, MAX_SVG_CHARS) }));
  }
  if (slides.length === 0) return null;
  return makePayload(text(value.globeName, MAX_TITLE_CHARS), text(value.headline, MAX_TITLE_CHARS), value.headlineColor, slides);
}

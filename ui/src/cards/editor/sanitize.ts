// The one gate for card HTML. Card text arrives from .verse files, bundles,
// other windows, paste and drop; whatever view puts it into a live page
// (editor, presenter, PDF, index) passes it through here first.

import createDOMPurify, { type DOMPurify } from 'dompurify';
import { htmlToPlainText } from '../meta/htmlText';

export const CARD_HTML_TAGS = [
  'p', 'div', 'br', 'b', 'strong', 'i', 'em', 'u', 's', 'span', 'ul', 'ol', 'li',
  'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'a',
] as const;

const LINK_ATTRS = new Set(['href', 'target', 'rel']);

// Relative addresses and the usual safe schemes stay stored; script-bearing
// schemes (javascript:, data:, vbscript:) are dropped.
const STORED_URI = /^(?:(?:https?|mailto|tel|ftp):|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i;

let purifier: DOMPurify | null = null;

function instance(): DOMPurify | null {
  if (purifier) return purifier;
  if (typeof window === 'undefined') return null;
  const p = createDOMPurify(window);
  if (!p.isSupported) return null;
  p.addHook('uponSanitizeAttribute', (node, data) => {
    const name = data.attrName;
    if (node.nodeName !== 'A' || !LINK_ATTRS.has(name)) {
      data.keepAttr = false;
      return;
    }
    // Another target could steer this window away from the app.
    if (name === 'target' && data.attrValue !== '_blank') data.keepAttr = false;
  });
  purifier = p;
  return p;
}

function escapeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Opening a card sanitises the same text more than once (record, then page).
let last: { input: string; output: string } | null = null;

/** Card HTML reduced to the tags and link attributes a card may carry. */
export function sanitizeCardHtml(html: unknown): string {
  if (typeof html !== 'string' || html === '') return '';
  if (last && last.input === html) return last.output;
  const output = parsedClean(html) ?? purify(html);
  last = { input: html, output };
  return output;
}

function purify(html: string): string {
  const p = instance();
  // Without a DOM nothing can be parsed safely: the markup becomes text.
  if (!p) return escapeText(html);
  try {
    return p.sanitize(html, {
      ALLOWED_TAGS: [...CARD_HTML_TAGS],
      ALLOWED_ATTR: [...LINK_ATTRS],
      ALLOW_DATA_ATTR: false,
      ALLOW_ARIA_ATTR: false,
      ALLOWED_URI_REGEXP: STORED_URI,
      RETURN_TRUSTED_TYPE: false,
    });
  } catch {
    // Markup the purifier refuses (absurd nesting): keep the words only.
    return escapeText(htmlToPlainText(html));
  }
}

const TAG_SET = new Set<string>(CARD_HTML_TAGS.map((t) => t.toUpperCase()));
// The purifier strips these before it tests an attribute value.
const ATTR_WHITESPACE = /[\u0000-\u0020\u00A0\u1680\u180E\u2000-\u2029\u205F\u3000]/g;
// Values the purifier drops as markup in disguise.
const MARKUP_IN_VALUE = /((--!?|])>)|<\/(style|title)/i;

const HTML_NS = 'http://www.w3.org/1999/xhtml';

/** An element a card may carry as it stands: a card tag with only the link attributes it may hold. */
export function isCleanCardElement(el: Element): boolean {
  if (!TAG_SET.has(el.nodeName) || el.namespaceURI !== HTML_NS) return false;
  if (!el.hasAttributes()) return true;
  if (el.nodeName !== 'A') return false;
  const attrs = el.attributes;
  for (let i = 0; i < attrs.length; i++) {
    const attr = attrs[i];
    if (!LINK_ATTRS.has(attr.name)) return false;
    if (attr.name === 'target' && attr.value !== '_blank') return false;
    // The purifier tests every kept value against the address pattern, not only href.
    if (!STORED_URI.test(attr.value.replace(ATTR_WHITESPACE, '')) || MARKUP_IN_VALUE.test(attr.value)) return false;
  }
  return true;
}

// A document with no window: nothing parsed into it loads or runs.
let inert: Document | null = null;

/**
 * Stored card text is nearly always already clean. Parsed into an inert
 * document, a walk that finds only card tags and link attributes gives the
 * purifier's own result (the serialised tree) at a fraction of its cost;
 * anything else, comments included, returns null and goes through the purifier.
 */
function parsedClean(html: string): string | null {
  if (typeof document === 'undefined') return null;
  inert ??= document.implementation.createHTMLDocument('');
  const body = inert.body;
  body.innerHTML = html;
  const all = body.getElementsByTagName('*');
  let clean = true;
  for (let i = 0; i < all.length; i++) {
    if (!isCleanCardElement(all[i])) {
      clean = false;
      break;
    }
  }
  const out = clean ? body.innerHTML : null;
  body.textContent = '';
  return out !== null && !out.includes('<!--') ? out : null;
}

/**
 * The markup of an area when every element in it is one a card may carry and
 * it holds no comment; null otherwise.
 */
export function cleanMarkupOf(area: Element): string | null {
  const html = area.innerHTML;
  const all = area.getElementsByTagName('*');
  for (let i = 0; i < all.length; i++) {
    if (!isCleanCardElement(all[i])) return null;
  }
  if (area.querySelector('template') || /<!--/.test(html)) return null;
  return html;
}

/**
 * The markup of a live editing area. It only ever holds sanitised text plus the
 * engine's own edits, so a walk that finds nothing foreign saves running the
 * purifier on every keystroke; anything foreign sends it through in full.
 */
export function cardHtmlOf(area: Element): string {
  return cleanMarkupOf(area) ?? sanitizeCardHtml(area.innerHTML);
}

/** Addresses a click on a card link may open: http(s) and mail. */
export function isOpenableLink(href: string | null | undefined): href is string {
  return typeof href === 'string' && /^(https?:\/\/|mailto:)/i.test(href.trim());
}

/**
 * Markup reduced to the given tags with no attributes at all; other elements
 * give way to their text. Without a DOM the markup becomes text.
 */
export function sanitizeToTags(html: unknown, tags: readonly string[]): string {
  if (typeof html !== 'string' || html === '') return '';
  const p = instance();
  if (!p) return escapeText(html);
  try {
    return p.sanitize(html, {
      ALLOWED_TAGS: tags.map((t) => t.toLowerCase()),
      ALLOWED_ATTR: [],
      ALLOW_DATA_ATTR: false,
      ALLOW_ARIA_ATTR: false,
      RETURN_TRUSTED_TYPE: false,
    });
  } catch {
    return escapeText(htmlToPlainText(html));
  }
}

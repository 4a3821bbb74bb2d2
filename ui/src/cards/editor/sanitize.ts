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

/** Card HTML reduced to the tags and link attributes a card may carry. */
export function sanitizeCardHtml(html: unknown): string {
  if (typeof html !== 'string' || html === '') return '';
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

/** Addresses a click on a card link may open: http(s) and mail. */
export function isOpenableLink(href: string | null | undefined): href is string {
  return typeof href === 'string' && /^(https?:\/\/|mailto:)/i.test(href.trim());
}

// Card HTML to PDF blocks. The text goes through the card sanitiser first, so
// nothing in it can make the PDF builder load an address (a web picture would
// break the whole export); pictures other than inline PNG/JPEG are dropped.

import htmlToPdfmake from 'html-to-pdfmake';
import type { Content } from 'pdfmake/interfaces';
import { sanitizeCardHtml } from '../editor/sanitize';
import { htmlToPlainText } from '../meta/htmlText';
import { COLOURS } from './layout';

const CONVERTER_STYLES = {
  p: { margin: [0, 0, 0, 4] },
  a: { color: COLOURS.red, decoration: 'underline' },
};

const EMBEDDABLE_PICTURE = /^data:image\/(png|jpe?g);base64,/i;

/** Removes pictures the builder could not embed from inline data. */
export function withoutForeignPictures(html: string): string {
  if (!/<img/i.test(html)) return html;
  const doc = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html');
  for (const img of Array.from(doc.body.querySelectorAll('img'))) {
    if (!EMBEDDABLE_PICTURE.test(img.getAttribute('src') ?? '')) img.remove();
  }
  return doc.body.innerHTML;
}

export type Converter = (html: string, options: object) => unknown;

const defaultConverter: Converter = (html, options) => htmlToPdfmake(html, options);

function isBlank(html: string): boolean {
  return htmlToPlainText(html).trim() === '';
}

/** Blocks for the card's text; [] for a card without text. */
export function cardTextBlocks(rawHtml: unknown, tag: string, convert: Converter = defaultConverter): Content[] {
  const html = withoutForeignPictures(sanitizeCardHtml(rawHtml));
  if (isBlank(html)) return [];
  try {
    const out = convert(html, { defaultStyles: CONVERTER_STYLES, removeExtraBlanks: true });
    const blocks = (Array.isArray(out) ? out : [out]) as Content[];
    return blocks;
  } catch (err) {
    console.warn(`${tag} html conversion failed; using plain text:`, err);
    const plain = htmlToPlainText(html).trim();
    return plain === '' ? [] : [{ text: plain }];
  }
}

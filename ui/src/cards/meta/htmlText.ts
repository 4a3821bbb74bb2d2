// Plain text of a stored HTML fragment. The fragment is parsed into an inert
// document (no scripts run, nothing loads) and only its text is read. Block
// elements and line breaks end a word, as they do on screen; inline markup
// (bold, links) does not.

export function collapseWhitespace(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

const BLOCK_TAGS = [
  'address', 'article', 'aside', 'blockquote', 'br', 'dd', 'details', 'div', 'dl', 'dt', 'figcaption', 'figure',
  'footer', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'header', 'hr', 'li', 'main', 'nav', 'ol', 'p', 'pre', 'section',
  'summary', 'table', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'ul',
];
const BLOCKS: ReadonlySet<string> = new Set(BLOCK_TAGS);
// Code and style sheets are not part of what the card says.
const SKIPPED: ReadonlySet<string> = new Set(['script', 'style', 'template', 'noscript']);

function textOfNode(node: Node, out: string[]): void {
  if (node.nodeType === 3 /* text */) {
    out.push(node.nodeValue ?? '');
    return;
  }
  if (node.nodeType !== 1 /* element */) return;
  const tag = (node as Element).localName;
  if (SKIPPED.has(tag)) return;
  const block = BLOCKS.has(tag);
  if (block) out.push(' ');
  for (let child = node.firstChild; child; child = child.nextSibling) textOfNode(child, out);
  if (block) out.push(' ');
}

const ENTITIES: Readonly<Record<string, string>> = { nbsp: ' ', lt: '<', gt: '>', quot: '"', apos: "'", amp: '&' };

function decodeEntities(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z]+);/gi, (whole, name: string) => {
    if (name[0] === '#') {
      const code = name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    }
    return ENTITIES[name.toLowerCase()] ?? whole;
  });
}

const BLOCK_TAG = new RegExp(`<\\/?(?:${BLOCK_TAGS.join('|')})\\b[^>]*>`, 'gi');

export function htmlToPlainText(html: string): string {
  if (!html) return '';
  if (typeof DOMParser === 'function') {
    const doc = new DOMParser().parseFromString(html, 'text/html');
    const out: string[] = [];
    if (doc.body) textOfNode(doc.body, out);
    return collapseWhitespace(out.join(''));
  }
  // No DOM (a worker, a test without one): the same rule on the markup.
  const stripped = html
    .replace(/<(script|style|template|noscript)\b[\s\S]*?<\/\1\s*>/gi, '')
    .replace(BLOCK_TAG, ' ')
    .replace(/<[^>]*>/g, '');
  return collapseWhitespace(decodeEntities(stripped));
}

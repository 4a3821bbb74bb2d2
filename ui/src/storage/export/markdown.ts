// Card HTML as Markdown, for files other programs read. The rules are shared
// with the command line's extract (testdata/markdown-cases.json): the HTML
// goes through the card sanitiser, then a pure walk over the parsed tree.

import { sanitizeCardHtml } from '../../cards/editor/sanitize';

const BLOCKS = new Set(['p', 'div', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'ul', 'ol', 'blockquote']);
const DROPPED_WHOLE = new Set(['script', 'style', 'template']);
const SAFE_LINK = /^(?:https?|mailto):/i;
// Stands for a hard break until a block's text is trimmed.
const BREAK = '\u0001';
const HTML_SPACE = /[ \t\n\r\f]+/g;

/** Plain text with the characters Markdown would read as syntax escaped. */
export function escapeMarkdownText(text: string): string {
  return text.replace(/[\\`*_[\]#<]/g, (c) => `\\${c}`);
}

/** A line of text that Markdown would read as a list item, quote or underline, made plain. */
export function escapeLineStart(line: string): string {
  if (/^[-+>=]/.test(line)) return `\\${line}`;
  return line.replace(/^(\d{1,9})([.)])/, '$1\\$2');
}

function elementsOf(node: Node): Element[] {
  return Array.from(node.childNodes).filter((n): n is Element => n.nodeType === 1);
}

function tagOf(el: Element): string {
  return el.tagName.toLowerCase();
}

function inline(node: Node): string {
  let out = '';
  for (const child of Array.from(node.childNodes)) {
    if (child.nodeType === 3) {
      out += escapeMarkdownText((child.textContent ?? '').replace(HTML_SPACE, ' '));
      continue;
    }
    if (child.nodeType !== 1) continue;
    const el = child as Element;
    const tag = tagOf(el);
    if (DROPPED_WHOLE.has(tag)) continue;
    if (tag === 'br') {
      out += BREAK;
      continue;
    }
    const inner = inline(el);
    if (tag === 'b' || tag === 'strong') out += inner.trim() ? `**${inner}**` : inner;
    else if (tag === 'i' || tag === 'em') out += inner.trim() ? `*${inner}*` : inner;
    else if (tag === 's') out += inner.trim() ? `~~${inner}~~` : inner;
    else if (tag === 'a') out += link(el, inner);
    else if (BLOCKS.has(tag)) out += ` ${inner} `;
    else out += inner;
  }
  return out;
}

function link(el: Element, inner: string): string {
  const href = (el.getAttribute('href') ?? '').trim();
  if (!SAFE_LINK.test(href) || !inner.trim()) return inner;
  const destination = /[\s()<>]/.test(href) ? `<${href.replace(/[<>]/g, encodeURIComponent)}>` : href;
  return `[${inner}](${destination})`;
}

/** A run of inline text as one paragraph: spaces trimmed, breaks made hard. */
function paragraph(text: string): string {
  return text
    .replace(/^[ \t\n\r\f\u0001]+|[ \t\n\r\f\u0001]+$/g, '')
    .replace(/[ ]*\u0001[ ]*/g, '  \n')
    .replace(/\u00a0/g, ' ')
    .split('\n')
    .map(escapeLineStart)
    .join('\n');
}

function blocksOf(node: Node): string[] {
  const out: string[] = [];
  let run = '';
  const flush = (): void => {
    const p = paragraph(run);
    if (p) out.push(p);
    run = '';
  };
  for (const child of Array.from(node.childNodes)) {
    if (child.nodeType === 1 && BLOCKS.has(tagOf(child as Element))) {
      flush();
      out.push(...block(child as Element));
    } else {
      const holder = child.ownerDocument?.createElement('span');
      if (!holder) continue;
      holder.append(child.cloneNode(true));
      run += inline(holder);
    }
  }
  flush();
  return out;
}

function block(el: Element): string[] {
  const tag = tagOf(el);
  if (/^h[1-6]$/.test(tag)) {
    const text = paragraph(inline(el)).replace(/ {2}\n/g, ' ');
    return text ? [`${'#'.repeat(Number(tag[1]))} ${text}`] : [];
  }
  if (tag === 'ul' || tag === 'ol') {
    const lines = listLines(el);
    return lines.length ? [lines.join('\n')] : [];
  }
  if (tag === 'blockquote') {
    const inner = blocksOf(el).join('\n\n');
    return inner ? [inner.split('\n').map((line) => (line ? `> ${line}` : '>')).join('\n')] : [];
  }
  return blocksOf(el);
}

function listLines(list: Element): string[] {
  const ordered = tagOf(list) === 'ol';
  const lines: string[] = [];
  let n = 0;
  for (const item of elementsOf(list)) {
    if (tagOf(item) !== 'li') continue;
    n++;
    const marker = ordered ? `${n}. ` : '- ';
    let text = '';
    const nested: string[] = [];
    for (const child of Array.from(item.childNodes)) {
      if (child.nodeType === 1 && (tagOf(child as Element) === 'ul' || tagOf(child as Element) === 'ol')) {
        nested.push(...listLines(child as Element).map((line) => `  ${line}`));
      } else {
        const holder = item.ownerDocument.createElement('span');
        holder.append(child.cloneNode(true));
        text += inline(holder);
      }
    }
    lines.push(`${marker}${paragraph(text).replace(/\n/g, '\n  ')}`, ...nested);
  }
  return lines;
}

/** Card HTML (any source: it is sanitised first) as Markdown without trailing blank lines. */
export function cardHtmlToMarkdown(html: unknown): string {
  const clean = sanitizeCardHtml(html);
  if (!clean) return '';
  const doc = new DOMParser().parseFromString(`<body>${clean}</body>`, 'text/html');
  return blocksOf(doc.body).join('\n\n').replace(/\n+$/, '');
}

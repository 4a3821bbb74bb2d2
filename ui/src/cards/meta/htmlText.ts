// Plain text of a stored HTML fragment. The fragment is parsed into an inert
// document (no scripts run, nothing loads) and only its text is read.

export function collapseWhitespace(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

export function htmlToPlainText(html: string): string {
  if (!html) return '';
  if (typeof DOMParser === 'function') {
    const doc = new DOMParser().parseFromString(html, 'text/html');
    // Code and style sheets are not part of what the card says.
    for (const el of Array.from(doc.querySelectorAll('script, style, template, noscript'))) el.remove();
    return collapseWhitespace(doc.body?.textContent ?? '');
  }
  // No DOM (a worker, a test without one): drop tags and the common entities.
  const stripped = html
    .replace(/<(script|style)\b[\s\S]*?<\/\1\s*>/gi, ' ')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'")
    .replace(/&amp;/g, '&');
  return collapseWhitespace(stripped);
}

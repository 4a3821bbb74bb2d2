// Small element builders: text always goes in as text, never as markup.

export function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  className?: string,
  attrs: Record<string, string> = {},
): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  if (className) node.className = className;
  for (const [name, value] of Object.entries(attrs)) node.setAttribute(name, value);
  return node;
}

export function textEl<K extends keyof HTMLElementTagNameMap>(tag: K, className: string, text: string): HTMLElementTagNameMap[K] {
  const node = el(tag, className);
  node.textContent = text;
  return node;
}

/** An <img> source for a cleaned drawing: picture addresses as they are, markup as an SVG address. */
export function drawingSrc(svg: string): string {
  if (svg === '') return '';
  if (/^data:image\//i.test(svg)) return svg;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}

/** A drawing shown as a picture: it runs nothing and loads nothing. A broken one shows nothing. */
export function drawingImg(svg: string, className: string): HTMLImageElement | null {
  const src = drawingSrc(svg);
  if (!src) return null;
  const img = el('img', className, { alt: '', draggable: 'false', decoding: 'async' });
  img.addEventListener('error', () => {
    img.hidden = true;
  });
  img.src = src;
  return img;
}

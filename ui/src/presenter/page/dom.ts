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


/**
 * The drawing as a bitmap picture address (blob:), or null when it cannot be
 * drawn. A vector picture under a moving 3D transform is drawn again on every
 * frame by an engine without a GPU; a bitmap is only scaled.
 */
export async function rasterize(src: string, maxSide: number): Promise<string | null> {
  try {
    const img = new Image();
    img.src = src;
    await img.decode();
    const w = img.naturalWidth || maxSide;
    const h = img.naturalHeight || maxSide;
    const scale = maxSide / Math.max(w, h);
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(w * scale));
    canvas.height = Math.max(1, Math.round(h * scale));
    const ctx = canvas.getContext('2d');
    if (!ctx) return null;
    ctx.drawImage(img, 0, 0, canvas.width, canvas.height);
    const blob = await new Promise<Blob | null>((ok) => canvas.toBlob(ok, 'image/png'));
    return blob ? URL.createObjectURL(blob) : null;
  } catch {
    return null;
  }
}

/** A drawing on the cube: its bitmap once made (the vector picture if that fails). */
export function cubeDrawingImg(svg: string, className: string, rasterPx: number): HTMLImageElement | null {
  const src = drawingSrc(svg);
  if (!src) return null;
  const img = el('img', className, { alt: '', draggable: 'false', decoding: 'async' });
  img.addEventListener('error', () => {
    img.hidden = true;
  });
  void rasterize(src, rasterPx).then((bitmap) => {
    img.src = bitmap ?? src;
  });
  return img;
}

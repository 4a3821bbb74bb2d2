// Drawing snapshots decoded once for 2D surfaces; surfaces waiting for one
// are told when it arrives.

const images = new Map<string, HTMLImageElement>();
const waiters = new Set<() => void>();

/** The decoded image for `url`, or null while it is still loading (or failed). */
export function loadedImage(url: string): HTMLImageElement | null {
  let img = images.get(url);
  if (!img) {
    img = new Image();
    img.decoding = 'async';
    img.onload = () => {
      for (const w of [...waiters]) w();
    };
    img.src = url;
    images.set(url, img);
  }
  return img.complete && img.naturalWidth > 0 ? img : null;
}

export function onImageLoaded(listener: () => void): () => void {
  waiters.add(listener);
  return () => {
    waiters.delete(listener);
  };
}

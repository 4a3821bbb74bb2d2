// Shrinks large pictures in a drawing once per editor session: JPEG at 0.85,
// longest side 1600, transparent areas on white. Small pictures stay exact.

import type { BoardFile } from '../whiteboard/types';
import { paintOnWhite } from '../whiteboard/onWhite';

export const COMPRESS_THRESHOLD = 200_000;
export const MAX_SIDE = 1600;
export const JPEG_QUALITY = 0.85;

/** Size after shrinking so the longer side is at most `max` (each side at least 1). */
export function fittedSize(width: number, height: number, max = MAX_SIDE): { width: number; height: number } {
  const longer = Math.max(width, height);
  if (longer <= max) return { width, height };
  const k = max / longer;
  return { width: Math.max(1, Math.round(width * k)), height: Math.max(1, Math.round(height * k)) };
}

export function needsCompression(file: unknown): file is BoardFile {
  if (typeof file !== 'object' || file === null) return false;
  const f = file as Partial<BoardFile>;
  return (
    typeof f.mimeType === 'string' &&
    f.mimeType.startsWith('image/') &&
    typeof f.dataURL === 'string' &&
    f.dataURL.length >= COMPRESS_THRESHOLD
  );
}

export interface Reencoder {
  /** Decodes a picture and draws it on white at the given size, as a JPEG data URL. */
  (dataURL: string, fit: (w: number, h: number) => { width: number; height: number }): Promise<string>;
}

function decode(dataURL: string): Promise<HTMLImageElement> {
  return new Promise((ok, fail) => {
    const img = new Image();
    img.onload = () => ok(img);
    img.onerror = () => fail(new Error('image could not be decoded'));
    img.src = dataURL;
  });
}

export const canvasReencoder: Reencoder = async (dataURL, fit) => {
  const img = await decode(dataURL);
  const { width, height } = fit(img.naturalWidth || img.width || 1, img.naturalHeight || img.height || 1);
  return paintOnWhite(img, width, height, 'image/jpeg', JPEG_QUALITY);
};

const kb = (n: number): number => Math.round(n / 1024);

/**
 * One pass over the files map: the replacements to hand to the whiteboard.
 * Every file looked at is added to `examined`, so each is tried once.
 */
export async function compressPass(
  files: Readonly<Record<string, unknown>>,
  examined: Set<string>,
  reencode: Reencoder = canvasReencoder,
  now: () => number = Date.now,
): Promise<BoardFile[]> {
  const out: BoardFile[] = [];
  for (const [id, file] of Object.entries(files)) {
    if (examined.has(id)) continue;
    if (typeof file !== 'object' || file === null) continue;
    examined.add(id);
    if (!needsCompression(file)) continue;
    try {
      const dataURL = await reencode(file.dataURL, (w, h) => fittedSize(w, h));
      out.push({
        id,
        mimeType: 'image/jpeg',
        dataURL,
        created: typeof file.created === 'number' ? file.created : now(),
        lastRetrieved: typeof file.lastRetrieved === 'number' ? file.lastRetrieved : now(),
      });
      console.log(`[InkboardCanvas] compressed image ${id}: ${kb(file.dataURL.length)}KB → ${kb(dataURL.length)}KB`);
    } catch (err) {
      console.warn(`[InkboardCanvas] image compression failed for ${id}; keeping original:`, err);
    }
  }
  return out;
}

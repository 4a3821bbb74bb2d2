// Preparing a photo for an icon: whatever the user picks is decoded, cut to
// its centred square, scaled down and re-encoded as JPEG. Nothing else is
// ever stored, so an SVG or a huge file never reaches storage or an <img>.

export const PHOTO_MAX_BYTES = 5 * 1024 * 1024;
export const PHOTO_MAX_SIDE = 280;
export const PHOTO_QUALITY = 0.78;

export const TOO_LARGE = 'That image is larger than 5 MB.';
export const UNREADABLE = 'That file could not be read as an image.';

const SAFE_PHOTO = /^data:image\/(?:jpeg|png|webp|gif);base64,[A-Za-z0-9+/]*={0,2}$/;

/** Only base64 data URLs of plain raster types are shown as photos. */
export function isSafePhotoUrl(url: unknown): url is string {
  return typeof url === 'string' && url.length > 30 && SAFE_PHOTO.test(url);
}

export interface CropPlan {
  sx: number;
  sy: number;
  side: number;
  out: number;
}

/** The centred square of an image of w × h and the side it is scaled to. */
export function cropPlan(w: number, h: number): CropPlan | null {
  if (!(w > 0 && h > 0) || !Number.isFinite(w) || !Number.isFinite(h)) return null;
  const side = Math.min(w, h);
  return { sx: Math.floor((w - side) / 2), sy: Math.floor((h - side) / 2), side, out: Math.min(side, PHOTO_MAX_SIDE) };
}

export type PreparedPhoto = { ok: true; dataUrl: string } | { ok: false; message: string };

/** What preparing needs from the platform; tests hand in fakes. */
export interface PhotoPlatform {
  decode(file: Blob): Promise<{ width: number; height: number; source: CanvasImageSource; close?: () => void }>;
  encode(source: CanvasImageSource, plan: CropPlan, quality: number): Promise<string>;
}

export async function preparePhoto(file: Blob, platform: PhotoPlatform = browserPhotoPlatform): Promise<PreparedPhoto> {
  if (file.size > PHOTO_MAX_BYTES) return { ok: false, message: TOO_LARGE };
  let image: Awaited<ReturnType<PhotoPlatform['decode']>>;
  try {
    image = await platform.decode(file);
  } catch {
    return { ok: false, message: UNREADABLE };
  }
  try {
    const plan = cropPlan(image.width, image.height);
    if (!plan) return { ok: false, message: UNREADABLE };
    const dataUrl = await platform.encode(image.source, plan, PHOTO_QUALITY);
    return dataUrl.startsWith('data:image/jpeg;base64,') && isSafePhotoUrl(dataUrl) ? { ok: true, dataUrl } : { ok: false, message: UNREADABLE };
  } catch {
    return { ok: false, message: UNREADABLE };
  } finally {
    image.close?.();
  }
}

// SVG files cannot be decoded by createImageBitmap in every engine; an <img>
// renders them without scripts, and the canvas turns them into pixels.
function decodeWithImage(file: Blob): Promise<{ width: number; height: number; source: CanvasImageSource }> {
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(file);
    const img = new Image();
    img.onload = () => {
      URL.revokeObjectURL(url);
      const width = img.naturalWidth || img.width;
      const height = img.naturalHeight || img.height;
      resolve({ width, height, source: img });
    };
    img.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new Error('decode'));
    };
    img.src = url;
  });
}

export const browserPhotoPlatform: PhotoPlatform = {
  async decode(file) {
    try {
      // Honours EXIF orientation, so portrait phone photos stay upright.
      const bmp = await createImageBitmap(file, { imageOrientation: 'from-image' });
      return { width: bmp.width, height: bmp.height, source: bmp, close: () => bmp.close() };
    } catch {
      return decodeWithImage(file);
    }
  },
  async encode(source, plan, quality) {
    const canvas = document.createElement('canvas');
    canvas.width = plan.out;
    canvas.height = plan.out;
    const ctx = canvas.getContext('2d');
    if (!ctx) throw new Error('no drawing surface');
    // JPEG has no alpha: transparent PNG or SVG parts become white, not black.
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, plan.out, plan.out);
    ctx.drawImage(source, plan.sx, plan.sy, plan.side, plan.side, 0, 0, plan.out, plan.out);
    return canvas.toDataURL('image/jpeg', quality);
  },
};

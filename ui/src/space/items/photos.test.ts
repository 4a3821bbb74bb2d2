import { describe, expect, it, vi } from 'vitest';
import { cropPlan, isSafePhotoUrl, PHOTO_MAX_BYTES, preparePhoto, TOO_LARGE, UNREADABLE, type PhotoPlatform } from './photos';

const JPEG = 'data:image/jpeg;base64,' + 'A'.repeat(40);

function platform(w: number, h: number, encoded = JPEG): PhotoPlatform & { encode: ReturnType<typeof vi.fn>; decode: ReturnType<typeof vi.fn> } {
  return {
    decode: vi.fn(async () => ({ width: w, height: h, source: {} as CanvasImageSource })),
    encode: vi.fn(async () => encoded),
  };
}

const blob = (bytes: number, type = 'image/png') => new Blob([new Uint8Array(bytes)], { type });

describe('cutting a photo to its centred square', () => {
  it.each([
    [1000, 600, { sx: 200, sy: 0, side: 600, out: 280 }],
    [600, 1000, { sx: 0, sy: 200, side: 600, out: 280 }],
    [200, 100, { sx: 50, sy: 0, side: 100, out: 100 }],
    [280, 280, { sx: 0, sy: 0, side: 280, out: 280 }],
    [0, 100, null],
    [Number.NaN, 100, null],
  ])('%s × %s', (w, h, plan) => {
    expect(cropPlan(w, h)).toEqual(plan);
  });
});

describe('preparing a photo', () => {
  it('encodes the 280² middle of a 1000 × 600 image as JPEG at 0.78', async () => {
    const p = platform(1000, 600);
    await expect(preparePhoto(blob(10), p)).resolves.toEqual({ ok: true, dataUrl: JPEG });
    expect(p.encode).toHaveBeenCalledWith(expect.anything(), { sx: 200, sy: 0, side: 600, out: 280 }, 0.78);
  });

  it('refuses a file over 5 MB before decoding it', async () => {
    const p = platform(10, 10);
    await expect(preparePhoto(blob(PHOTO_MAX_BYTES + 1), p)).resolves.toEqual({ ok: false, message: TOO_LARGE });
    expect(p.decode).not.toHaveBeenCalled();
  });

  it.each([
    ['an undecodable file', { decode: async () => Promise.reject(new Error('bad')), encode: async () => JPEG }],
    ['an image without pixels', { decode: async () => ({ width: 0, height: 0, source: {} as CanvasImageSource }), encode: async () => JPEG }],
    ['no drawing surface', { decode: async () => ({ width: 9, height: 9, source: {} as CanvasImageSource }), encode: async () => Promise.reject(new Error('no 2d')) }],
    ['an encoder that answers something else than JPEG', { decode: async () => ({ width: 9, height: 9, source: {} as CanvasImageSource }), encode: async () => 'data:image/svg+xml;base64,PHN2Zz4=' }],
  ])('answers a message and no photo for %s', async (_name, p: PhotoPlatform) => {
    await expect(preparePhoto(blob(10), p)).resolves.toEqual({ ok: false, message: UNREADABLE });
  });
});

describe('which photo URLs may be shown', () => {
  it.each([
    [JPEG, true],
    ['data:image/png;base64,' + 'iVBO'.repeat(10), true],
    ['data:image/webp;base64,' + 'UklG'.repeat(10), true],
    ['data:image/gif;base64,' + 'R0lG'.repeat(10), true],
    ['data:image/svg+xml;base64,' + 'PHN2'.repeat(10), false],
    ['data:text/html;base64,' + 'PHN2'.repeat(10), false],
    ['javascript:alert(1)//' + 'x'.repeat(20), false],
    ['https://example.com/' + 'x'.repeat(30), false],
    [JPEG + '"><script>', false],
    ['data:image/jpeg,' + 'A'.repeat(40), false],
    ['', false],
    [42, false],
  ])('%s → %s', (url, ok) => {
    expect(isSafePhotoUrl(url)).toBe(ok);
  });
});

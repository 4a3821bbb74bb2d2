import { beforeEach, describe, expect, it, vi } from 'vitest';
import { compressPass, fittedSize, needsCompression, type Reencoder } from './compress';

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('sizes', () => {
  it.each([
    [4000, 3000, 1600, 1200],
    [3000, 4000, 1200, 1600],
    [1600, 900, 1600, 900],
    [800, 600, 800, 600],
    [10000, 2, 1600, 1],
  ])('%i × %i → %i × %i', (w, h, ew, eh) => {
    expect(fittedSize(w, h)).toEqual({ width: ew, height: eh });
  });
});

const url = (mime: string, length: number): string => `data:${mime};base64,`.padEnd(length, 'A');

describe('one pass over the files', () => {
  const reencode: Reencoder = vi.fn(async () => 'data:image/jpeg;base64,SMALL');

  it.each([
    ['small PNG', { mimeType: 'image/png', dataURL: url('image/png', 150_000) }, false],
    ['big PNG', { mimeType: 'image/png', dataURL: url('image/png', 2_000_000) }, true],
    ['big SVG', { mimeType: 'image/svg+xml', dataURL: url('image/svg+xml', 250_000) }, true],
    ['big non-image', { mimeType: 'application/pdf', dataURL: url('application/pdf', 300_000) }, false],
  ])('%s replaced: %s', async (_name, file, replaced) => {
    expect(needsCompression(file)).toBe(replaced);
    const examined = new Set<string>();
    const out = await compressPass({ f: { id: 'f', created: 7, ...file } }, examined, reencode, () => 50);
    expect(out.length).toBe(replaced ? 1 : 0);
    expect(examined.has('f')).toBe(true);
    if (replaced) expect(out[0]).toEqual({ id: 'f', mimeType: 'image/jpeg', dataURL: 'data:image/jpeg;base64,SMALL', created: 7, lastRetrieved: 50 });
  });

  it('tries each file once, skips what is not a record, keeps the original when decoding fails', async () => {
    const failing: Reencoder = vi.fn(async () => {
      throw new Error('decode');
    });
    const examined = new Set<string>();
    const files = { big: { id: 'big', mimeType: 'image/jpeg', dataURL: url('image/jpeg', 300_000) }, junk: 'text' as unknown };
    expect(await compressPass(files, examined, failing)).toEqual([]);
    expect(await compressPass(files, examined, failing)).toEqual([]);
    expect(failing).toHaveBeenCalledTimes(1);
    expect(examined.has('junk')).toBe(false);
    expect(console.warn).toHaveBeenCalledWith('[InkboardCanvas] image compression failed for big; keeping original:', expect.any(Error));
  });
});

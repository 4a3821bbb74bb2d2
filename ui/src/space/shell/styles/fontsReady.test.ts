import { afterEach, describe, expect, it, vi } from 'vitest';
import { BUNDLED_FACES, whenFontsReady } from './fontsReady';

afterEach(() => vi.useRealTimers());

/** A font set whose loads settle as each face's outcome says. */
function fontSet(outcome: (face: string) => 'load' | 'fail' | 'hang' | 'throw') {
  const asked: string[] = [];
  return {
    asked,
    load(face: string) {
      asked.push(face);
      const o = outcome(face);
      if (o === 'throw') throw new SyntaxError('bad shorthand');
      if (o === 'hang') return new Promise<FontFace[]>(() => {});
      return o === 'load' ? Promise.resolve([]) : Promise.reject(new Error('network'));
    },
  };
}

describe('whenFontsReady', () => {
  it('asks for every bundled face and settles when all have loaded', async () => {
    const fonts = fontSet(() => 'load');
    await whenFontsReady(fonts);
    expect(fonts.asked).toEqual(BUNDLED_FACES);
  });

  it.each(['fail', 'throw'] as const)('settles when a face will not load (%s)', async (bad) => {
    const fonts = fontSet((face) => (face.includes('Space Mono') ? bad : 'load'));
    await expect(whenFontsReady(fonts)).resolves.toBeUndefined();
  });

  it('stops waiting at the limit when a face never settles', async () => {
    vi.useFakeTimers();
    const fonts = fontSet((face) => (face.includes('Inter') ? 'hang' : 'load'));
    let done = false;
    void whenFontsReady(fonts, BUNDLED_FACES, 500).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(499);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
  });
});

// The bundled faces, loaded before the first text is drawn: text drawn in a
// fallback face jumps when the real one arrives, and text drawn on canvases
// never redraws at all.

/** Every face the main window sets text in, as CSS font shorthands. */
export const BUNDLED_FACES: readonly string[] = [
  '400 1em "Atkinson Hyperlegible"',
  '700 1em "Atkinson Hyperlegible"',
  'italic 400 1em "Atkinson Hyperlegible"',
  '400 1em "Space Mono"',
  '700 1em "Space Mono"',
  '500 1em "Space Grotesk"',
  '700 1em "Space Grotesk"',
  '400 1em Inter',
  '600 1em Inter',
];

/** Start-up never waits longer than this for fonts; a broken face falls back. */
export const FONT_WAIT_LIMIT_MS = 3000;

type FontLoader = Pick<FontFaceSet, 'load'>;

/** Settles once every face has loaded or failed, or after the limit. */
export function whenFontsReady(
  fonts: FontLoader | undefined = typeof document === 'undefined' ? undefined : document.fonts,
  faces: readonly string[] = BUNDLED_FACES,
  limitMs: number = FONT_WAIT_LIMIT_MS,
): Promise<void> {
  if (!fonts) return Promise.resolve();
  const all = Promise.all(
    faces.map((face) => {
      try {
        return fonts.load(face).catch(() => undefined);
      } catch {
        return undefined; // a shorthand this engine cannot parse
      }
    }),
  ).then(() => undefined);
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<void>((ok) => {
    timer = setTimeout(ok, limitMs);
  });
  return Promise.race([all, limit]).finally(() => clearTimeout(timer));
}

// Build-time assets of the drawing and PDF features, so nothing is fetched
// from outside at run time:
// - the whiteboard's handwriting and UI fonts, copied under /whiteboard/fonts/
//   (the CJK fallback face, 13 MB, is left out);
// - DejaVu Sans Bold from Debian's fonts-dejavu-core as a virtual module, for
//   the PDF badges' symbols that the PDF's main face lacks.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative, resolve } from 'node:path';
import type { Plugin } from 'vite';

const FONTS = resolve(import.meta.dirname, '../node_modules/@excalidraw/excalidraw/dist/prod/fonts');
const SKIPPED_FACES = new Set(['Xiaolai']);
export const SYMBOL_FONT_FILE = process.env.LUMORA_SYMBOL_FONT ?? '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf';
const SYMBOL_MODULE = 'virtual:lum-symbol-font';

function filesUnder(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const full = join(dir, name);
    return statSync(full).isDirectory() ? filesUnder(full) : [full];
  });
}

export function drawingAssets(): Plugin {
  return {
    name: 'lum-drawing-assets',
    resolveId(id) {
      return id === SYMBOL_MODULE ? `\0${SYMBOL_MODULE}` : null;
    },
    load(id) {
      if (id !== `\0${SYMBOL_MODULE}`) return null;
      const base64 = readFileSync(SYMBOL_FONT_FILE).toString('base64');
      return `export default ${JSON.stringify(base64)};`;
    },
    generateBundle() {
      for (const file of filesUnder(FONTS)) {
        const rel = relative(FONTS, file);
        if (SKIPPED_FACES.has(rel.split(/[\\/]/)[0] ?? '')) continue;
        this.emitFile({ type: 'asset', fileName: `whiteboard/fonts/${rel.split(/[\\/]/).join('/')}`, source: readFileSync(file) });
      }
    },
  };
}

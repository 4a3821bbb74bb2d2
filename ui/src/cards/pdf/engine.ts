// The PDF builder, set up once: bundled faces only, and no address is ever
// fetched (every picture is inline data).

import pdfMake from 'pdfmake/build/pdfmake';
import vfs from 'pdfmake/build/vfs_fonts';
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import symbolFont from 'virtual:lum-symbol-font';
import { SYMBOL_FONT } from './layout';

export interface PdfDoc {
  getBuffer(): Promise<Uint8Array>;
  download(name: string): Promise<void>;
}

export type CreatePdf = (doc: TDocumentDefinitions) => PdfDoc;

let ready = false;

function setUp(): void {
  if (ready) return;
  pdfMake.setUrlAccessPolicy(() => false);
  pdfMake.addVirtualFileSystem({ ...vfs, 'LumSymbols-Bold.ttf': symbolFont });
  pdfMake.setFonts({
    Roboto: {
      normal: 'Roboto-Regular.ttf',
      bold: 'Roboto-Medium.ttf',
      italics: 'Roboto-Italic.ttf',
      bolditalics: 'Roboto-MediumItalic.ttf',
    },
    [SYMBOL_FONT]: {
      normal: 'LumSymbols-Bold.ttf',
      bold: 'LumSymbols-Bold.ttf',
      italics: 'LumSymbols-Bold.ttf',
      bolditalics: 'LumSymbols-Bold.ttf',
    },
  });
  ready = true;
}

export const createPdf: CreatePdf = (doc) => {
  setUp();
  const made = pdfMake.createPdf(doc);
  return {
    getBuffer: async () => {
      const buf: unknown = await made.getBuffer();
      return buf instanceof Uint8Array ? buf : new Uint8Array(buf as ArrayBuffer);
    },
    download: async (name) => {
      await made.download(name);
    },
  };
};

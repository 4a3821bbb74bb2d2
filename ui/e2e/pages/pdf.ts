// Test page: globe and cube exports over fixture cards with the real PDF
// builder and rasteriser; the "host" keeps the bytes for the flow to read.

import { exportGroup, type ExportSources } from '../../src/cards/pdf/exporter';
import { createPdf } from '../../src/cards/pdf/engine';
import { drawingPicture } from '../../src/cards/pdf/picture';
import type { CardMeta } from '../../src/cards/meta/types';

export interface PdfFixture {
  appState: unknown;
  cards: Record<string, CardMeta>;
  svgs: Record<string, string>;
}

function toBase64(bytes: Uint8Array): string {
  let bin = '';
  for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(bin);
}

async function run(kind: 'globe' | 'cube', id: string, f: PdfFixture) {
  let written: Uint8Array | null = null;
  let dialog: unknown = null;
  const src: ExportSources = {
    card: (cardId) => f.cards[cardId],
    appStateText: () => JSON.stringify(f.appState),
    universeName: async () => 'Test Universe',
    picture: (cardId) => drawingPicture(cardId, { scene: () => undefined, snapshot: (c) => f.svgs[c], sceneSvg: async () => null }),
    createPdf,
    now: () => new Date(2026, 8, 16, 10, 0),
    host: {
      isHost: () => true,
      saveDialog: async (options) => {
        dialog = options;
        return '/chosen/file.pdf';
      },
      writeFile: async (_path, bytes) => {
        written = bytes;
      },
    },
  };
  const result = await exportGroup(kind, id, src);
  return { result, dialog, pdf: written ? toBase64(written) : null };
}

(window as unknown as { pdfPage: unknown }).pdfPage = { run };

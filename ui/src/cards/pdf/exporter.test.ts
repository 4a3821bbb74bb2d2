import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import type { CreatePdf } from './engine';
import { exportCard, exportGroup, type ExportSources } from './exporter';

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

function sources(createPdf: CreatePdf, over: Partial<ExportSources> = {}): ExportSources {
  return {
    card: (id) => ({ headline: `Card ${id}`, textHtml: '<p>text</p>' }),
    appStateText: () => JSON.stringify({ globes: [{ id: 'g', title: 'G', cardIds: ['a'] }], cubes: [{ id: 'k', title: '', cardIds: ['a'] }] }),
    universeName: async () => 'U',
    picture: async () => 'data:image/png;base64,AA==',
    createPdf,
    now: () => new Date(2026, 8, 16),
    host: { isHost: () => true, saveDialog: async () => null, writeFile: async () => {} },
    ...over,
  };
}

const fits = (doc: TDocumentDefinitions): unknown[] =>
  JSON.stringify(doc.content).match(/"fit":\[506,\d+\]/g) ?? [];

describe('exports', () => {
  it('a failed measurement pass keeps the default fit and the export goes on', async () => {
    const docs: TDocumentDefinitions[] = [];
    const createPdf: CreatePdf = (doc) => {
      docs.push(doc);
      const measuring = docs.length === 1;
      return {
        getBuffer: async () => (measuring ? Promise.reject(new Error('layout')) : new Uint8Array([1])),
        download: async () => {},
      };
    };
    expect(await exportGroup('globe', 'g', sources(createPdf))).toEqual({ ok: true, filenameStem: 'g-globe-2026-09-16' });
    expect(console.warn).toHaveBeenCalledWith('[cardPdfExport] measurement pass failed; using default fit:', expect.any(Error));
    expect(fits(docs[1])).toEqual(['"fit":[506,460]']);
  });

  it('a document that cannot be made is an error with its text', async () => {
    const createPdf: CreatePdf = () => {
      throw new Error('bad font');
    };
    expect(await exportCard('a', sources(createPdf))).toEqual({ ok: false, error: 'bad font' });
    expect(console.warn).toHaveBeenCalledWith('[cardPdfExport] pdf generation failed:', expect.any(Error));
  });

  it('a card names its first globe as container; a cube export of an untitled cube says so', async () => {
    const docs: TDocumentDefinitions[] = [];
    const createPdf: CreatePdf = (doc) => (docs.push(doc), { getBuffer: async () => new Uint8Array([1]), download: async () => {} });
    await exportCard('a', sources(createPdf));
    expect(docs[0].info).toEqual({ title: 'Card a', author: 'Quillfern — Lumora', subject: 'Card export from U / G' });
    expect(await exportGroup('cube', 'k', sources(createPdf))).toEqual({ ok: true, filenameStem: 'untitled-cube-cube-2026-09-16' });
    expect(docs.at(-1)?.info).toMatchObject({ title: 'Untitled cube — Cube Export', subject: 'Cube export: 1 card from U' });
  });
});

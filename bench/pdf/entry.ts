// Bench page for the PDF exporter. `runPdf` saves a 28-card globe (text and
// drawings) through our exporter up to the bytes handed to the host, against
// the PDF builder's raw render of the same blocks with the pictures already
// rasterised (no sanitising, conversion, measurement or rasterising).

import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import { cardData, exportGroup, type ExportSources } from '../../ui/src/cards/pdf/exporter';
import { createPdf } from '../../ui/src/cards/pdf/engine';
import { cardBlock, coverPage, onNewPage, PAGE_SETUP, footer } from '../../ui/src/cards/pdf/layout';
import { drawingPicture, rasterise } from '../../ui/src/cards/pdf/picture';
import type { CardMeta } from '../../ui/src/cards/meta/types';

const median = (xs: number[]): number => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const svg = (i: number): string =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="480" height="360"><rect x="8" y="8" width="464" height="344" fill="#f4f0ff" stroke="#333"/>` +
  Array.from({ length: 30 }, (_, k) => `<circle cx="${20 + ((k * 37 + i * 11) % 440)}" cy="${20 + ((k * 53 + i * 7) % 320)}" r="${6 + (k % 9)}" fill="none" stroke="#c33"/>`).join('') +
  `<text x="40" y="60" font-size="28">Drawing ${i}</text></svg>`;

const text = (i: number): string =>
  Array.from({ length: 3 + (i % 8) * 3 }, (_, k) => `<p>Card ${i}, line ${k}: <b>bold</b> words, <i>italic</i> words and a <a href="https://example.com/${k}">link</a>.</p>`).join('') +
  (i % 4 === 0 ? '<ul><li>one</li><li>two</li><li>three</li></ul>' : '');

const ids = Array.from({ length: 28 }, (_, i) => `card-${i}`);
const cards: Record<string, CardMeta> = Object.fromEntries(ids.map((id, i) => [id, { headline: `Card ${i}`, textHtml: text(i) }]));
const svgs: Record<string, string> = Object.fromEntries(ids.map((id, i) => [id, svg(i)]));
const appState = { globes: [{ id: 'g', title: 'Bench globe', cardIds: ids }], cubes: [] };

const sources: ExportSources = {
  card: (id) => cards[id],
  appStateText: () => JSON.stringify(appState),
  universeName: async () => 'Bench',
  picture: (id) => drawingPicture(id, { scene: () => undefined, snapshot: (c) => svgs[c], sceneSvg: async () => null }),
  createPdf,
  now: () => new Date(2026, 0, 1),
  host: { isHost: () => true, saveDialog: async () => null, writeFile: async () => {} },
};

async function ours(): Promise<void> {
  const r = await exportGroup('globe', 'g', sources);
  if (!r.ok) throw new Error(r.error);
}

async function raw(pngs: Map<string, string>): Promise<void> {
  const content = [...coverPage('Bench globe', 28, 'Bench', new Date(2026, 0, 1))];
  for (const id of ids) {
    const card = cardData(id, cards[id], '[bench]');
    content.push(...onNewPage(cardBlock(card, { png: pngs.get(id) as string, fit: 460 })));
  }
  const doc: TDocumentDefinitions = { ...PAGE_SETUP, content, footer: footer('Bench') };
  await createPdf(doc).getBuffer();
}

async function runPdf(rounds = 5): Promise<{ ours: number; raw: number }> {
  const pngs = new Map<string, string>();
  for (const id of ids) pngs.set(id, await rasterise(svgs[id]));
  // One of each first: fonts and code warm.
  await ours();
  await raw(pngs);
  const a: number[] = [];
  const b: number[] = [];
  for (let i = 0; i < rounds; i++) {
    let t = performance.now();
    await ours();
    a.push(performance.now() - t);
    t = performance.now();
    await raw(pngs);
    b.push(performance.now() - t);
  }
  return { ours: median(a), raw: median(b) };
}

Object.assign(window, { runPdf, benchReady: true });

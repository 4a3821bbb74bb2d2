// The declarative description of exported cards: page, styles, card blocks,
// the cover and footers. Pure: pictures come in already rasterised.

import type { Content, StyleDictionary, TDocumentDefinitions } from 'pdfmake/interfaces';
import { balanceColumns } from './balance';
import { cardsCount, printedDate } from './names';

export const PAGE_BOTTOM = 722;
export const DEFAULT_FIT = 460;
export const RULE_WIDTH = 506;
export const SYMBOL_FONT = 'LumSymbols';

export const COLOURS = {
  text: '#15171C',
  secondary: '#5A5E68',
  faint: '#80848E',
  red: '#D92D20',
  drawingRule: '#9095A0',
  gold: '#CA9E2E',
} as const;

export const STYLES: StyleDictionary = {
  'html-h1': { fontSize: 14, bold: true, margin: [0, 6, 0, 4] },
  'html-h2': { fontSize: 12, bold: true, margin: [0, 4, 0, 3] },
  'html-h3': { fontSize: 11, bold: true, margin: [0, 4, 0, 2] },
  'html-strong': { bold: true },
  'html-em': { italics: true },
  'html-a': { color: COLOURS.red, decoration: 'underline' },
  'html-li': { margin: [0, 1, 0, 1] },
  'html-p': { margin: [0, 0, 0, 4] },
};

export const PAGE_SETUP = {
  pageSize: 'LETTER',
  pageOrientation: 'portrait',
  pageMargins: [54, 60, 54, 70],
  defaultStyle: { font: 'Roboto', fontSize: 10, color: COLOURS.text, lineHeight: 1.32 },
  styles: STYLES,
} satisfies Partial<TDocumentDefinitions>;

export interface CardPdfData {
  id: string;
  headline: string;
  /** Converted text blocks; empty when the card has no text. */
  text: Content[];
  alert: { kind: 'alert' | 'highlight'; at: Date } | null;
}

export function headlineOf(raw: unknown): string {
  const h = typeof raw === 'string' ? raw.trim() : '';
  return h === '' ? 'Untitled card' : h;
}

function badge(alert: NonNullable<CardPdfData['alert']>): Content {
  const red = alert.kind === 'alert';
  const symbol = red ? '⚠' : '★';
  const label = `${red ? 'ALERT' : 'HIGHLIGHT'} · ${printedDate(alert.at)}`;
  return {
    width: 160,
    table: {
      widths: ['*'],
      body: [
        [
          {
            // The main face has neither symbol: it comes from the bundled symbol face.
            text: [{ text: symbol, font: SYMBOL_FONT }, ` ${label}`],
            fillColor: red ? COLOURS.red : COLOURS.gold,
            color: '#FFFFFF',
            bold: true,
            fontSize: 9,
            alignment: 'center',
            margin: [8, 5, 8, 5],
          },
        ],
      ],
    },
    layout: 'noBorders',
  } as Content;
}

const rule = (width: number, colour: string, margin: [number, number, number, number]): Content => ({
  canvas: [{ type: 'line', x1: 0, y1: 0, x2: RULE_WIDTH, y2: 0, lineWidth: width, lineColor: colour }],
  margin,
});

function textColumns(text: Content[]): Content {
  if (text.length === 0) {
    return { text: '(No text on this card)', italics: true, color: COLOURS.faint, margin: [0, 0, 0, 12] };
  }
  return {
    columnGap: 18,
    columns: balanceColumns(text).map((col) => ({ width: '*', stack: col.length ? (col as Content[]) : [{ text: '' }] })),
  };
}

export function pictureBlock(png: string, fitHeight: number): Content[] {
  return [
    { ...(rule(0.6, COLOURS.drawingRule, [0, 18, 0, 8]) as object) } as Content,
    { text: 'DRAWING', fontSize: 8, color: COLOURS.secondary, characterSpacing: 1.2, margin: [0, 0, 0, 6] },
    { image: png, fit: [RULE_WIDTH, fitHeight], alignment: 'center' },
  ];
}

/** One card: headline row, red rule, text in three columns, then its drawing. */
export function cardBlock(card: CardPdfData, picture: { png: string; fit: number } | null, ids = false): Content[] {
  const head: Content = {
    columnGap: 12,
    columns: [
      { width: '*', text: card.headline, fontSize: 22, bold: true, color: COLOURS.text, margin: [0, 4, 0, 0] },
      ...(card.alert ? [badge(card.alert)] : []),
    ],
    margin: [0, 0, 0, 6],
    ...(ids ? { id: `lum-start:${card.id}` } : {}),
  };
  return [head, rule(1, COLOURS.red, [0, 6, 0, 12]), textColumns(card.text), ...(picture ? pictureBlock(picture.png, picture.fit) : [])];
}

export function endMarker(cardId: string): Content {
  return { text: ' ', fontSize: 1, margin: [0, 0, 0, 0], id: `lum-end:${cardId}` };
}

/** The fit height for a card's drawing once the room under its text is known. */
export function fitFor(room: number | undefined): number {
  if (room === undefined) return DEFAULT_FIT;
  const r = Math.floor(room - 72);
  return r >= 150 ? Math.min(DEFAULT_FIT, r) : DEFAULT_FIT;
}

export function footer(left: string): TDocumentDefinitions['footer'] {
  return (page: number, total: number) => ({
    margin: [54, 16, 54, 0],
    columns: [
      { text: left, fontSize: 8, color: COLOURS.secondary },
      { text: `Page ${page} of ${total}`, fontSize: 8, color: COLOURS.secondary, alignment: 'right', width: 'auto' },
    ],
  });
}

export type GroupKind = 'globe' | 'cube';

export function coverPage(title: string, count: number, universe: string, today: Date): Content[] {
  return [
    { text: '', margin: [0, 80, 0, 0] },
    { text: title, fontSize: 32, bold: true, color: COLOURS.text, margin: [0, 0, 0, 12] },
    rule(2, COLOURS.red, [0, 0, 0, 18]),
    { text: cardsCount(count), fontSize: 14, color: COLOURS.secondary, margin: [0, 0, 0, 4] },
    { text: `Exported from ${universe} · ${printedDate(today)}`, fontSize: 11, color: COLOURS.faint },
    { text: '', margin: [0, 280, 0, 0] },
    { text: 'QUILLFERN · LUMORA', alignment: 'center', fontSize: 9, color: COLOURS.faint, characterSpacing: 1.4 },
  ];
}

export function emptyGroupPage(kind: GroupKind): Content {
  return {
    text: `No cards on this ${kind} yet.`,
    alignment: 'center',
    italics: true,
    fontSize: 12,
    color: COLOURS.faint,
    margin: [0, 100, 0, 0],
    pageBreak: 'before',
  };
}

/** A card block that starts on a fresh page. */
export function onNewPage(blocks: Content[]): Content[] {
  if (blocks.length === 0) return blocks;
  const [first, ...rest] = blocks;
  return [{ stack: [first], pageBreak: 'before' } as Content, ...rest];
}

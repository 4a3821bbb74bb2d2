// The measurement pass of a globe or cube export: each card's text laid out
// alone from a fresh page, to learn how much room is left under it there.

import type { Content, Node, TDocumentDefinitions } from 'pdfmake/interfaces';
import type { CreatePdf } from './engine';
import { cardBlock, endMarker, onNewPage, PAGE_BOTTOM, PAGE_SETUP, type CardPdfData } from './layout';
import { withTimeout } from './timeout';

export const MEASURE_MS = 20_000;

/** Card id → points left under its text on the page where it starts (0 when it spills over). */
export type Rooms = Map<string, number>;

export function measurementDocument(cards: readonly CardPdfData[], onNode: (node: Node) => void): TDocumentDefinitions {
  const content: Content[] = cards.flatMap((card, i) => {
    const blocks = [...cardBlock(card, null, true), endMarker(card.id)];
    return i === 0 ? blocks : onNewPage(blocks);
  });
  return {
    ...PAGE_SETUP,
    content,
    pageBreakBefore: (node) => {
      onNode(node);
      return false;
    },
  };
}

export async function measureRooms(cards: readonly CardPdfData[], createPdf: CreatePdf, ms = MEASURE_MS): Promise<Rooms> {
  const starts = new Map<string, number>();
  const rooms: Rooms = new Map();
  const doc = measurementDocument(cards, (node) => {
    const id = typeof node.id === 'string' ? node.id : '';
    const pos = node.startPosition;
    if (!pos) return;
    if (id.startsWith('lum-start:')) starts.set(id.slice(10), pos.pageNumber);
    else if (id.startsWith('lum-end:')) {
      const cardId = id.slice(8);
      rooms.set(cardId, starts.get(cardId) === pos.pageNumber ? PAGE_BOTTOM - pos.top : 0);
    }
  });
  await withTimeout(createPdf(doc).getBuffer(), ms, 'measurement pass');
  return rooms;
}

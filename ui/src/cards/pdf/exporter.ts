// Card, globe and cube exports: gathers what each card needs, builds the
// document, and hands it to the save step.

import type { Content, TDocumentDefinitions } from 'pdfmake/interfaces';
import { kvGet } from '../../storage/facilities/kv';
import { flushAppStateForRead } from '../../storage/appStateWrite';
import { KEY_APP_STATE } from '../../storage/keys';
import { getUniverse } from '../../storage/universes/registry';
import { getWindowUniverseId } from '../../storage/universes/windowContext';
import { get as getCardMeta } from '../meta';
import type { CardMeta } from '../meta/types';
import { cardTextBlocks } from './cardText';
import { createPdf as engineCreatePdf, type CreatePdf } from './engine';
import { cardBlock, coverPage, DEFAULT_FIT, emptyGroupPage, fitFor, footer, headlineOf, onNewPage, PAGE_SETUP, type CardPdfData, type GroupKind } from './layout';
import { measureRooms } from './measure';
import { cardsCount, printedDate, slugOf, stemDate } from './names';
import { drawingPicture } from './picture';
import { deliver, type PdfHost, type Result } from './save';

export type { Result };

export interface ExportSources {
  card(cardId: string): CardMeta | undefined;
  /** The stored app state text after any pending write reached the store. */
  appStateText(): string | null;
  universeName(): Promise<string>;
  picture(cardId: string): Promise<string | null>;
  createPdf: CreatePdf;
  host?: PdfHost;
  now(): Date;
}

export const liveSources: ExportSources = {
  card: getCardMeta,
  appStateText() {
    const live = flushAppStateForRead();
    return live.kind === 'unstored' ? live.text : kvGet(KEY_APP_STATE);
  },
  async universeName() {
    const id = getWindowUniverseId();
    if (!id) return 'Untitled';
    try {
      return (await getUniverse(id))?.name || 'Untitled';
    } catch {
      return 'Untitled';
    }
  },
  picture: drawingPicture,
  createPdf: engineCreatePdf,
  now: () => new Date(),
};

interface Group {
  id: string;
  title: string;
  cardIds: string[];
}

interface Groups {
  globes: Group[];
  cubes: Group[];
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function groupsOf(list: unknown): Group[] {
  if (!Array.isArray(list)) return [];
  return list.filter(isRecord).map((g) => ({
    id: typeof g.id === 'string' ? g.id : '',
    title: typeof g.title === 'string' ? g.title : '',
    cardIds: Array.isArray(g.cardIds) ? g.cardIds.filter((c): c is string => typeof c === 'string') : [],
  }));
}

export function readGroups(text: string | null, tag: string): Groups {
  if (!text) return { globes: [], cubes: [] };
  try {
    const state: unknown = JSON.parse(text);
    if (!isRecord(state)) return { globes: [], cubes: [] };
    return { globes: groupsOf(state.globes), cubes: groupsOf(state.cubes) };
  } catch (err) {
    console.warn(`${tag} app state parse failed:`, err);
    return { globes: [], cubes: [] };
  }
}

export function cardData(cardId: string, meta: CardMeta | undefined, tag: string): CardPdfData {
  const at = meta?.alertAt ? new Date(meta.alertAt) : null;
  const kind = meta?.alertKind;
  return {
    id: cardId,
    headline: headlineOf(meta?.headline),
    text: cardTextBlocks(meta?.textHtml ?? '', tag),
    alert: at && !Number.isNaN(at.getTime()) && (kind === 'alert' || kind === 'highlight') ? { kind, at } : null,
  };
}

const message = (err: unknown): string => (err instanceof Error ? err.message : String(err));

async function finish(tag: string, doc: TDocumentDefinitions, stem: string, src: ExportSources): Promise<Result> {
  let made;
  try {
    made = src.createPdf(doc);
  } catch (err) {
    console.warn(`${tag} pdf generation failed:`, err);
    return { ok: false, error: message(err) };
  }
  try {
    return await deliver(made, stem, src.host);
  } catch (err) {
    console.warn(`${tag} pdf generation failed:`, err);
    return { ok: false, error: message(err) };
  }
}

export async function exportCard(cardId: string, src: ExportSources = liveSources): Promise<Result> {
  const tag = '[cardPdfExport]';
  const today = src.now();
  const card = cardData(cardId, src.card(cardId), tag);
  const png = await src.picture(cardId);
  const groups = readGroups(src.appStateText(), tag);
  const holder = groups.globes.find((g) => g.cardIds.includes(cardId)) ?? groups.cubes.find((c) => c.cardIds.includes(cardId));
  const container = holder?.title.trim() || 'Orphan';
  const universe = await src.universeName();
  const doc: TDocumentDefinitions = {
    ...PAGE_SETUP,
    info: { title: card.headline, author: 'Quillfern — Lumora', subject: `Card export from ${universe} / ${container}` },
    footer: footer(`From: ${universe} / ${container} · Exported ${printedDate(today)}`),
    content: cardBlock(card, png ? { png, fit: DEFAULT_FIT } : null),
  };
  return finish(tag, doc, `${slugOf(card.headline)}-${stemDate(today)}`, src);
}

const KIND_TEXT: Record<GroupKind, { missing: string; untitled: string; label: string }> = {
  globe: { missing: 'Globe not found.', untitled: 'Untitled globe', label: 'Globe' },
  cube: { missing: 'Cube not found.', untitled: 'Untitled cube', label: 'Cube' },
};

export async function exportGroup(kind: GroupKind, groupId: string, src: ExportSources = liveSources): Promise<Result> {
  const tag = `[cardPdfExport] ${kind}`;
  const words = KIND_TEXT[kind];
  const groups = readGroups(src.appStateText(), tag);
  const group = (kind === 'globe' ? groups.globes : groups.cubes).find((g) => g.id === groupId);
  if (!group) return { ok: false, error: words.missing };
  const today = src.now();
  const title = group.title.trim() || words.untitled;
  const universe = await src.universeName();
  const cards = group.cardIds.map((id) => cardData(id, src.card(id), tag));
  const pictures = new Map<string, string>();
  for (const card of cards) {
    const png = await src.picture(card.id);
    if (png) pictures.set(card.id, png);
  }
  let rooms = new Map<string, number>();
  if (cards.length > 0) {
    try {
      rooms = await measureRooms(cards, src.createPdf);
    } catch (err) {
      console.warn('[cardPdfExport] measurement pass failed; using default fit:', err);
    }
  }
  const content: Content[] = [...coverPage(title, cards.length, universe, today)];
  if (cards.length === 0) content.push(emptyGroupPage(kind));
  for (const card of cards) {
    const png = pictures.get(card.id);
    content.push(...onNewPage(cardBlock(card, png ? { png, fit: fitFor(rooms.get(card.id)) } : null)));
  }
  const doc: TDocumentDefinitions = {
    ...PAGE_SETUP,
    info: {
      title: `${title} — ${words.label} Export`,
      author: 'Quillfern — Lumora',
      subject: `${words.label} export: ${cardsCount(cards.length)} from ${universe}`,
    },
    footer: footer(`${title} · ${universe} · ${printedDate(today)}`),
    content,
  };
  return finish(tag, doc, `${slugOf(title)}-${kind}-${stemDate(today)}`, src);
}

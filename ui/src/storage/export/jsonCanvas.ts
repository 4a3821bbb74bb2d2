// A universe bundle as a JSON Canvas 1.0 document (nodes and edges), so other
// canvas tools can read a universe. Globes and cubes become groups holding
// their cards as Markdown text nodes; signs and icons become text nodes; moon
// and orbit relations and lines become edges. One stage unit is drawn as
// PX_PER_UNIT pixels so a group of full-size cards fits where its globe sat.

import { cleanCardMeta } from '../../cards/meta/clean';
import type { CardMeta } from '../../cards/meta/types';
import { computeLayout, iconSizeOf, type Binding } from '../../space/canvas/geometry/layout';
import { emptyAppState, parseStoredAppState } from '../../space/state/appState';
import { STAGE_UNITS_X, STAGE_UNITS_Y } from '../../space/state/limits';
import { cubesOf } from '../../space/state/ops';
import { lineEnds } from '../../space/state/ops/templates';
import type { AppState, Id } from '../../space/state/types';
import { cardMetaKey, KEY_APP_STATE } from '../keys';
import type { UniverseBundle } from '../universes/types';
import { cardHtmlToMarkdown, escapeMarkdownText } from './markdown';

export type CanvasColor = string;

export interface CanvasNode {
  id: string;
  type: 'text' | 'file' | 'link' | 'group';
  x: number;
  y: number;
  width: number;
  height: number;
  color?: CanvasColor;
  text?: string;
  file?: string;
  url?: string;
  label?: string;
}

export interface CanvasEdge {
  id: string;
  fromNode: string;
  toNode: string;
  fromSide?: 'top' | 'right' | 'bottom' | 'left';
  toSide?: 'top' | 'right' | 'bottom' | 'left';
  fromEnd?: 'none' | 'arrow';
  toEnd?: 'none' | 'arrow';
  color?: CanvasColor;
  label?: string;
}

export interface JsonCanvas {
  nodes: CanvasNode[];
  edges: CanvasEdge[];
}

export const PX_PER_UNIT = 4;
export const CARD_WIDTH = 320;
export const CARD_HEIGHT = 220;
const GAP = 24;
const EMPTY_GROUP = { width: 320, height: 160 };
const LINE_END = 16;
const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;
/** Preset 1 is red in every JSON Canvas reader. */
const RED = '1';

const px = (units: number): number => Math.round(units * PX_PER_UNIT);

function colorOf(value: unknown): { color?: CanvasColor } {
  return typeof value === 'string' && HEX_COLOR.test(value) ? { color: value.toLowerCase() } : {};
}

function cardMetaOf(bundle: UniverseBundle, cardId: string): CardMeta {
  const text = bundle.localStorage[cardMetaKey(cardId)];
  if (typeof text !== 'string') return {};
  try {
    return cleanCardMeta(JSON.parse(text));
  } catch {
    return {};
  }
}

/** A card as Markdown: its headline as a title, its text, then its tags. */
export function cardMarkdown(meta: CardMeta): string {
  const parts: string[] = [];
  const headline = typeof meta.headline === 'string' ? meta.headline.trim() : '';
  if (headline) parts.push(`# ${escapeMarkdownText(headline)}`);
  const body = cardHtmlToMarkdown(meta.textHtml);
  if (body) parts.push(body);
  const tags = Array.isArray(meta.tags) ? meta.tags.filter((t) => typeof t === 'string' && t.trim()) : [];
  if (tags.length) parts.push(`Tags: ${tags.map((t) => escapeMarkdownText(t.trim())).join(', ')}`);
  return parts.join('\n\n');
}

interface Writer {
  nodes: CanvasNode[];
  edges: CanvasEdge[];
  ids: Set<string>;
}

function addNode(w: Writer, node: CanvasNode): boolean {
  if (w.ids.has(node.id)) return false;
  w.ids.add(node.id);
  w.nodes.push(node);
  return true;
}

function addEdge(w: Writer, edge: CanvasEdge): void {
  if (!w.ids.has(edge.fromNode) || !w.ids.has(edge.toNode) || w.ids.has(edge.id)) return;
  w.ids.add(edge.id);
  w.edges.push(edge);
}

/** A group centred on (cx, cy) in pixels with its cards laid out in a near-square grid. */
function addGroup(
  w: Writer,
  bundle: UniverseBundle,
  group: { id: string; label: string; color?: CanvasColor },
  centre: { x: number; y: number },
  cardIds: readonly Id[],
): void {
  const cards = [...new Set(cardIds.filter((id) => typeof id === 'string'))];
  const cols = Math.max(1, Math.ceil(Math.sqrt(cards.length)));
  const rows = Math.ceil(cards.length / cols);
  const width = cards.length ? cols * CARD_WIDTH + (cols + 1) * GAP : EMPTY_GROUP.width;
  const height = cards.length ? rows * CARD_HEIGHT + (rows + 1) * GAP : EMPTY_GROUP.height;
  const x = Math.round(centre.x - width / 2);
  const y = Math.round(centre.y - height / 2);
  const { color } = group;
  if (!addNode(w, { id: group.id, type: 'group', x, y, width, height, label: group.label, ...(color ? { color } : {}) })) return;
  cards.forEach((cardId, i) => {
    addNode(w, {
      id: `${group.id}/card:${cardId}`,
      type: 'text',
      x: x + GAP + (i % cols) * (CARD_WIDTH + GAP),
      y: y + GAP + Math.floor(i / cols) * (CARD_HEIGHT + GAP),
      width: CARD_WIDTH,
      height: CARD_HEIGHT,
      text: cardMarkdown(cardMetaOf(bundle, cardId)),
    });
  });
}

function relationEdge(w: Writer, from: string, binding: Binding): void {
  if (binding.kind === 'moon') {
    addEdge(w, { id: `${from}->moon`, fromNode: from, toNode: `globe:${binding.hostId}`, toEnd: 'none', label: 'moon' });
  } else if (binding.kind === 'rider') {
    addEdge(w, { id: `${from}->orbit`, fromNode: from, toNode: `orbit:${binding.pathId}`, toEnd: 'none', label: 'orbit' });
  }
}

export function jsonCanvasFromBundle(bundle: UniverseBundle): JsonCanvas {
  const state = parseStoredAppState(bundle.localStorage[KEY_APP_STATE] ?? null) ?? emptyAppState();
  const stage = { scale: 1, width: STAGE_UNITS_X, height: STAGE_UNITS_Y };
  const layout = computeLayout(state, stage);
  const w: Writer = { nodes: [], edges: [], ids: new Set() };
  const at = (x: number, y: number) => ({ x: px(x * stage.width), y: px(y * stage.height) });

  // Orbit paths first: riders' edges point at them.
  for (const t of state.templates) {
    if (t.kind !== 'orbit') continue;
    const c = at(t.x, t.y);
    addNode(w, { id: `orbit:${t.id}`, type: 'text', x: c.x - 80, y: c.y - 30, width: 160, height: 60, text: 'Orbit' });
  }
  for (const g of state.globes) {
    const place = layout.globes.get(g.id);
    const centre = place ? { x: px(place.centre.x), y: px(place.centre.y) } : at(g.x, g.y);
    addGroup(w, bundle, { id: `globe:${g.id}`, label: g.title, ...colorOf(g.ringColor) }, centre, g.cardIds);
  }
  for (const c of cubesOf(state)) {
    const place = layout.cubes.get(c.id);
    const centre = place ? { x: px(place.centre.x), y: px(place.centre.y) } : at(c.x, c.y);
    addGroup(w, bundle, { id: `cube:${c.id}`, label: c.title }, centre, c.cardIds);
  }
  for (const [id, place] of layout.globes) relationEdge(w, `globe:${id}`, place.binding);
  for (const [id, place] of layout.cubes) relationEdge(w, `cube:${id}`, place.binding);

  for (const s of state.signs) {
    const c = at(s.x, s.y);
    const size = Number.isFinite(s.size) && s.size > 0 ? s.size : 24;
    const width = Math.min(1600, Math.max(160, Math.round(s.text.length * size * 0.6 * PX_PER_UNIT)));
    const height = Math.max(60, Math.round(size * 1.6 * PX_PER_UNIT));
    const color = s.color === 'red' ? { color: RED } : {};
    addNode(w, { id: `sign:${s.id}`, type: 'text', x: c.x - Math.round(width / 2), y: c.y - Math.round(height / 2), width, height, text: escapeMarkdownText(s.text), ...color });
  }
  for (const icon of state.icons) {
    const c = at(icon.x, icon.y);
    const side = px(iconSizeOf(icon));
    const name = [icon.label, icon.source.kind === 'builtin' ? icon.source.key : ''].find((v) => typeof v === 'string' && v.trim());
    addNode(w, { id: `icon:${icon.id}`, type: 'text', x: c.x - Math.round(side / 2), y: c.y - Math.round(side / 2), width: side, height: side, text: escapeMarkdownText(name ?? 'Icon'), ...colorOf(icon.frameColor) });
  }
  for (const t of state.templates) {
    if (t.kind !== 'line') continue;
    const c = at(t.x, t.y);
    const ends = lineEnds(t);
    const a = { x: c.x + px(ends.x1), y: c.y + px(ends.y1) };
    const b = { x: c.x + px(ends.x2), y: c.y + px(ends.y2) };
    const half = LINE_END / 2;
    addNode(w, { id: `line:${t.id}:1`, type: 'text', x: a.x - half, y: a.y - half, width: LINE_END, height: LINE_END, text: '' });
    addNode(w, { id: `line:${t.id}:2`, type: 'text', x: b.x - half, y: b.y - half, width: LINE_END, height: LINE_END, text: '' });
    const variant = t.lineVariant ?? 'plain';
    addEdge(w, {
      id: `line:${t.id}`,
      fromNode: `line:${t.id}:1`,
      toNode: `line:${t.id}:2`,
      fromEnd: variant === 'left' || variant === 'both' ? 'arrow' : 'none',
      toEnd: variant === 'right' || variant === 'both' ? 'arrow' : 'none',
    });
  }
  if (state.orphanCardIds.length) {
    const centre = { x: px(stage.width / 2), y: px(stage.height) + 400 };
    addGroup(w, bundle, { id: 'loose-cards', label: 'Loose cards' }, centre, state.orphanCardIds);
  }
  return { nodes: w.nodes, edges: w.edges };
}

/** The document's text: two-space JSON, as other canvas tools write it. */
export function jsonCanvasText(bundle: UniverseBundle): string {
  return `${JSON.stringify(jsonCanvasFromBundle(bundle), null, 2)}\n`;
}

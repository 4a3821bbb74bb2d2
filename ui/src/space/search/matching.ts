// Which globes and cards a query finds, and in what order. Pure: card texts
// come from a lookup that is already normalised, so a query costs at most one
// literal "contains" test per field, and none for a field group whose gram
// set rules the query out.

import type { AppState, Id } from '../state/types';
import { cubesOf } from '../state/ops';
import { mayContain, queryGrams, type GramSet } from './grams';

export type MatchedField = 'title' | 'tag' | 'headline' | 'phrase' | 'drawing' | 'body';

export interface GlobeResult {
  kind: 'globe';
  globeId: Id;
  score: 4;
  matchedField: 'title';
}

export interface CardResult {
  kind: 'card';
  cardId: Id;
  globeId: Id | null;
  cubeId: Id | null;
  score: number;
  matchedField: Exclude<MatchedField, 'title'>;
}

export type SearchResult = GlobeResult | CardResult;

/** A card's searchable texts, each already passed through `normalise`. */
export interface CardSearchText {
  tags: readonly string[];
  headline: string;
  phrases: string;
  drawing: string;
  body: string;
  /** Grams of the tags, headline, phrases and drawing text; absent means test every field. */
  headGrams?: GramSet;
  /** Grams of the body; absent means test it. */
  bodyGrams?: GramSet;
}

export const NO_CARD_TEXT: CardSearchText = Object.freeze({ tags: [], headline: '', phrases: '', drawing: '', body: '' });

/**
 * One form for both sides of the test: composed (NFC) so an accent typed as
 * two code points finds the same accent stored as one, then lower case.
 */
export function normalise(text: string): string {
  return text.normalize('NFC').toLowerCase();
}

/** The query as it is compared; empty means no results. */
export function queryOf(text: string): string {
  return normalise(text.trim());
}

const NO_MATCH = 0;
const TAG = 1;
const HEADLINE = 2;
const PHRASE = 3;
const DRAWING = 4;
const BODY = 5;
type FieldHit = typeof NO_MATCH | typeof TAG | typeof HEADLINE | typeof PHRASE | typeof DRAWING | typeof BODY;

const FIELD: Record<Exclude<FieldHit, typeof NO_MATCH>, CardResult['matchedField']> = { 1: 'tag', 2: 'headline', 3: 'phrase', 4: 'drawing', 5: 'body' };
const SCORE: Record<Exclude<FieldHit, typeof NO_MATCH>, number> = { 1: 3, 2: 2, 3: 1, 4: 1, 5: 1 };

/** The first field that contains q, as a number so a miss allocates nothing. */
function cardMatch(t: CardSearchText, q: string, grams: Int32Array): FieldHit {
  if (t.headGrams === undefined || mayContain(t.headGrams, grams)) {
    for (const tag of t.tags) if (tag.includes(q)) return TAG;
    if (t.headline.includes(q)) return HEADLINE;
    if (t.phrases.includes(q)) return PHRASE;
    if (t.drawing.includes(q)) return DRAWING;
  }
  if (t.bodyGrams === undefined || mayContain(t.bodyGrams, grams)) {
    if (t.body.includes(q)) return BODY;
  }
  return NO_MATCH;
}

export type CardTextLookup = (cardId: Id) => CardSearchText;

/** Every card once, for its first host, in the order results are found. */
interface VisitOrder {
  cardIds: Id[];
  globeIds: (Id | null)[];
  cubeIds: (Id | null)[];
}

type Lists = Pick<AppState, 'globes' | 'cubes' | 'orphanCardIds'>;

// The lists are replaced, never changed in place, so the order of visits is
// worked out once per change of them rather than once per keystroke.
const orders = new WeakMap<object, { cubes: unknown; orphans: unknown; order: VisitOrder }>();

function visitOrder(state: Lists): VisitOrder {
  const cubes = cubesOf(state as AppState);
  const known = orders.get(state.globes);
  if (known && known.cubes === cubes && known.orphans === state.orphanCardIds) return known.order;
  const order: VisitOrder = { cardIds: [], globeIds: [], cubeIds: [] };
  const seen = new Set<Id>();
  const visit = (cardId: Id, globeId: Id | null, cubeId: Id | null): void => {
    if (typeof cardId !== 'string' || seen.has(cardId)) return;
    seen.add(cardId);
    order.cardIds.push(cardId);
    order.globeIds.push(globeId);
    order.cubeIds.push(cubeId);
  };
  for (const g of state.globes) for (const id of g.cardIds) visit(id, g.id, null);
  for (const c of cubes) for (const id of c.cardIds) visit(id, null, c.id);
  for (const id of state.orphanCardIds) visit(id, null, null);
  orders.set(state.globes, { cubes, orphans: state.orphanCardIds, order });
  return order;
}

/** Results for the query text, best score first, ties in the order found. */
export function findResults(state: Lists, text: string, cardText: CardTextLookup): SearchResult[] {
  const q = queryOf(text);
  if (q === '') return [];
  const grams = queryGrams(q);
  const found: SearchResult[] = [];
  for (const g of state.globes) {
    const title = typeof g.title === 'string' ? g.title : '';
    if (title === '' || title === 'Untitled') continue;
    if (normalise(title).includes(q)) found.push({ kind: 'globe', globeId: g.id, score: 4, matchedField: 'title' });
  }
  // Scores are 4 (globes), 3 (tags), 2 (headlines) and 1: one list per score,
  // filled in discovery order and joined, is the stable sort without sorting.
  const byTag: CardResult[] = [];
  const byHeadline: CardResult[] = [];
  const byOther: CardResult[] = [];
  const { cardIds, globeIds, cubeIds } = visitOrder(state);
  for (let i = 0; i < cardIds.length; i++) {
    const cardId = cardIds[i];
    const hit = cardMatch(cardText(cardId), q, grams);
    if (hit === NO_MATCH) continue;
    const result: CardResult = { kind: 'card', cardId, globeId: globeIds[i], cubeId: cubeIds[i], score: SCORE[hit], matchedField: FIELD[hit] };
    (hit === TAG ? byTag : hit === HEADLINE ? byHeadline : byOther).push(result);
  }
  for (const list of [byTag, byHeadline, byOther]) for (const r of list) found.push(r);
  return found;
}

/** "no matches", "1 match", "<n> matches". */
export function matchCount(n: number): string {
  if (n === 0) return 'no matches';
  return n === 1 ? '1 match' : `${n} matches`;
}

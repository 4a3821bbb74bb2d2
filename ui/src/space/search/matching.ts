// Which globes and cards a query finds, and in what order. Pure: card texts
// come from a lookup that is already normalised, so a query costs one literal
// "contains" test per field.

import type { AppState, Id } from '../state/types';
import { cubesOf } from '../state/ops';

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

function cardMatch(t: CardSearchText, q: string): Pick<CardResult, 'score' | 'matchedField'> | null {
  for (const tag of t.tags) if (tag.includes(q)) return { score: 3, matchedField: 'tag' };
  if (t.headline.includes(q)) return { score: 2, matchedField: 'headline' };
  if (t.phrases.includes(q)) return { score: 1, matchedField: 'phrase' };
  if (t.drawing.includes(q)) return { score: 1, matchedField: 'drawing' };
  if (t.body.includes(q)) return { score: 1, matchedField: 'body' };
  return null;
}

export type CardTextLookup = (cardId: Id) => CardSearchText;

/** Results for the query text, best score first, ties in the order found. */
export function findResults(state: Pick<AppState, 'globes' | 'cubes' | 'orphanCardIds'>, text: string, cardText: CardTextLookup): SearchResult[] {
  const q = queryOf(text);
  if (q === '') return [];
  const found: SearchResult[] = [];
  for (const g of state.globes) {
    const title = typeof g.title === 'string' ? g.title : '';
    if (title === '' || title === 'Untitled') continue;
    if (normalise(title).includes(q)) found.push({ kind: 'globe', globeId: g.id, score: 4, matchedField: 'title' });
  }
  const seen = new Set<Id>();
  const visit = (cardId: Id, globeId: Id | null, cubeId: Id | null): void => {
    if (typeof cardId !== 'string' || seen.has(cardId)) return;
    seen.add(cardId);
    const m = cardMatch(cardText(cardId), q);
    if (m) found.push({ kind: 'card', cardId, globeId, cubeId, ...m });
  };
  for (const g of state.globes) for (const id of g.cardIds) visit(id, g.id, null);
  for (const c of cubesOf(state as AppState)) for (const id of c.cardIds) visit(id, null, c.id);
  for (const id of state.orphanCardIds) visit(id, null, null);
  // Array sort is stable: equal scores keep the order in which they were found.
  return found.sort((a, b) => b.score - a.score);
}

/** "no matches", "1 match", "<n> matches". */
export function matchCount(n: number): string {
  if (n === 0) return 'no matches';
  return n === 1 ? '1 match' : `${n} matches`;
}

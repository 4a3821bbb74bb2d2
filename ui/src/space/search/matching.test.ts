import { describe, expect, it } from 'vitest';
import { findResults, matchCount, normalise, NO_CARD_TEXT, type CardSearchText } from './matching';
import { buildCardText } from './cardText';
import type { Cube, Globe } from '../state/types';

const globe = (id: string, title: string, cardIds: string[] = []): Globe => ({ id, title, x: 0.5, y: 0.5, ringColor: '#fff', cardIds });
const cube = (id: string, cardIds: string[]): Cube => ({ id, title: 'c', x: 0.1, y: 0.1, cardIds, moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null });

function texts(cards: Record<string, Partial<CardSearchText>>) {
  return (id: string): CardSearchText => {
    const c = cards[id];
    if (!c) return NO_CARD_TEXT;
    const n = (s?: string) => normalise(s ?? '');
    return { tags: (c.tags ?? []).map(n), headline: n(c.headline), phrases: n(c.phrases), drawing: n(c.drawing), body: n(c.body) };
  };
}

describe('findResults', () => {
  it.each([
    ['"Untitled" globe never matches', [globe('g1', 'Untitled'), globe('g2', '')], 'untitled', []],
    ['a titled globe matches case-insensitively', [globe('g1', 'Garden Plans')], 'PLANS', ['globe:g1']],
    ['an empty or blank query gives nothing', [globe('g1', 'Garden')], '   ', []],
  ])('%s', (_name, globes, q, expected) => {
    const out = findResults({ globes, cubes: [], orphanCardIds: [] }, q, texts({}));
    expect(out.map((r) => (r.kind === 'globe' ? `globe:${r.globeId}` : `card:${r.cardId}`))).toEqual(expected);
  });

  it.each([
    ['tag beats headline', { tags: ['plan'], headline: 'plan b' }, 'tag', 3],
    ['headline beats phrase', { headline: 'the plan', phrases: 'plan' }, 'headline', 2],
    ['phrase beats drawing', { phrases: 'plan it', drawing: 'plan' }, 'phrase', 1],
    ['drawing beats body', { drawing: 'plan', body: 'a plan' }, 'drawing', 1],
    ['body last', { body: 'we plan' }, 'body', 1],
    ['trimmed, case-insensitive: "  Plan " finds "Floor plan"', { headline: 'Floor plan' }, 'headline', 2],
    ['composed and decomposed accents meet', { headline: 'Caf\u00e9 notes' }, 'headline', 2],
  ])('%s', (name, card, field, score) => {
    const q = name.includes('accents') ? 'cafe\u0301' : name.includes('Floor') ? '  Plan ' : 'plan';
    const out = findResults({ globes: [globe('g', '', ['c1'])], cubes: [], orphanCardIds: [] }, q, texts({ c1: card }));
    expect(out).toEqual([{ kind: 'card', cardId: 'c1', globeId: 'g', cubeId: null, score, matchedField: field }]);
  });

  it('reports a card once, for its first host, and orders by score then discovery', () => {
    const state = {
      globes: [globe('g1', 'Moon base', ['a', 'b']), globe('g2', 'moonlight', ['b', 'c'])],
      cubes: [cube('k1', ['c', 'd'])],
      orphanCardIds: ['e', 'a'],
    };
    const out = findResults(state, 'moon', texts({ a: { body: 'moon' }, b: { tags: ['moon'] }, c: { body: 'moon' }, d: { headline: 'Moon' }, e: { phrases: 'moon' } }));
    expect(out.map((r) => (r.kind === 'globe' ? `G ${r.globeId}` : `${r.cardId} ${r.globeId ?? '-'} ${r.cubeId ?? '-'} ${r.matchedField}`))).toEqual([
      'G g1',
      'G g2',
      'b g1 - tag',
      'd - k1 headline',
      'a g1 - body',
      'c g2 - body',
      'e - - phrase',
    ]);
  });

  it('follows new cube and orphan lists beside the same globe list', () => {
    const globes = [globe('g1', '', ['a'])];
    const t = texts({ a: { body: 'moon' }, b: { body: 'moon' }, c: { body: 'moon' } });
    const ids = (out: ReturnType<typeof findResults>) => out.map((r) => r.kind === 'card' && `${r.cardId} ${r.cubeId ?? '-'}`);
    expect(ids(findResults({ globes, cubes: [], orphanCardIds: ['b'] }, 'moon', t))).toEqual(['a -', 'b -']);
    expect(ids(findResults({ globes, cubes: [], orphanCardIds: ['c'] }, 'moon', t))).toEqual(['a -', 'c -']);
    expect(ids(findResults({ globes, cubes: [cube('k1', ['b'])], orphanCardIds: ['c'] }, 'moon', t))).toEqual(['a -', 'b k1', 'c -']);
    expect(ids(findResults({ globes: [globe('g1', '', ['c'])], cubes: [], orphanCardIds: ['c'] }, 'moon', t))).toEqual(['c -']);
  });

  it('treats the query as literal text, not a pattern', () => {
    const state = { globes: [globe('g1', 'a.b (x)', ['c1'])], cubes: [], orphanCardIds: [] };
    expect(findResults(state, '.*', texts({ c1: { body: 'anything' } }))).toEqual([]);
    expect(findResults(state, '(x)', texts({})).map((r) => r.kind)).toEqual(['globe']);
  });

  it('skips bad ids and foreign entries without throwing', () => {
    const state = { globes: [{ ...globe('g1', 'x'), cardIds: [42 as unknown as string, '__proto__', 'c1'] }], cubes: [], orphanCardIds: [] };
    const out = findResults(state, 'hit', texts({ c1: { body: 'hit' } }));
    expect(out.map((r) => r.kind === 'card' && r.cardId)).toEqual(['c1']);
  });
});

describe('buildCardText', () => {
  it('reads only string tags and fields and normalises them', () => {
    const t = buildCardText(
      { headline: 'Floor PLAN', textPlain: 'Body Text', svg: null },
      { tags: ['Work', 7 as unknown as string], searchPhrases: 'Phrase', drawingText: 'Sketch' },
    );
    expect(t).toEqual({ tags: ['work'], headline: 'floor plan', phrases: 'phrase', drawing: 'sketch', body: 'body text', headGrams: expect.any(Int32Array), bodyGrams: expect.any(Int32Array) });
  });
});

it.each([
  [0, 'no matches'],
  [1, '1 match'],
  [7, '7 matches'],
])('matchCount(%i) = %s', (n, text) => expect(matchCount(n)).toBe(text));

import { describe, expect, it } from 'vitest';
import { emptyAppState } from '../state/appState';
import type { AppState } from '../state/types';
import { computeLayout } from '../canvas/geometry/layout';
import { gridRows } from './gridRows';
import type { CardResult, SearchResult } from './matching';
import { overlayMarks } from './overlayMarks';
import { resultPreview } from './ResultCard';

const card = (cardId: string, globeId: string | null, cubeId: string | null, matchedField: CardResult['matchedField'] = 'body'): CardResult => ({
  kind: 'card',
  cardId,
  globeId,
  cubeId,
  score: matchedField === 'tag' ? 3 : matchedField === 'headline' ? 2 : 1,
  matchedField,
});

describe('gridRows', () => {
  it('puts globe titles first, then one row per host in first-occurrence order', () => {
    const results: SearchResult[] = [
      { kind: 'globe', globeId: 'g2', score: 4, matchedField: 'title' },
      card('a', 'g1', null, 'tag'),
      card('b', null, 'k1', 'tag'),
      card('c', null, null, 'headline'),
      card('d', 'g1', null),
      card('e', null, 'k1'),
    ];
    expect(gridRows(results).map((r) => [r.kind, 'id' in r ? r.id : '-', r.results.length])).toEqual([
      ['globes', '-', 1],
      ['globe', 'g1', 2],
      ['cube', 'k1', 2],
      ['orphans', '-', 1],
    ]);
  });
});

describe('resultPreview', () => {
  const svg = '<svg xmlns="http://www.w3.org/2000/svg"/>';
  it.each([
    ['private host: headline only', { headline: 'Secret', textPlain: 'words', svg }, 'body', true, { headline: 'Secret', image: null, text: null }],
    ['drawing first', { headline: '', textPlain: 'words', svg }, 'body', false, { headline: 'Untitled', text: null }],
    ['else the text, cut at 60 with …', { headline: 'H', textPlain: 'x'.repeat(61), svg: null }, 'body', false, { image: null, text: `${'x'.repeat(60)}…` }],
    ['a tag match without text', { headline: 'H', textPlain: '', svg: null }, 'tag', false, { image: null, text: '#tag match' }],
    ['a headline match without text', { headline: 'H', textPlain: '', svg: null }, 'headline', false, { image: null, text: null }],
  ] as const)('%s', (_n, summary, field, priv, expected) => {
    expect(resultPreview(summary, card('c', 'g', null, field), priv, 60)).toMatchObject(expected);
  });
});

describe('overlayMarks', () => {
  const stage = { scale: 1, width: 1600, height: 1000 };
  const base = (): AppState => ({
    ...emptyAppState(),
    globes: [
      { id: 'host', title: 'Host', x: 0.3, y: 0.3, ringColor: '#f00', cardIds: ['h'] },
      { id: 'moon', title: 'Moon', x: 0, y: 0, ringColor: '#0f0', cardIds: ['m'], moonOfGlobeId: 'host', moonAngle0: 0, private: true },
      { id: 'far', title: 'Far', x: 0.8, y: 0.8, ringColor: '#00f', cardIds: [] },
    ],
  });

  it('joins matched globes, draws the moon line, stacks thumbnails and places chips', () => {
    const state = base();
    const results: SearchResult[] = [{ kind: 'globe', globeId: 'far', score: 4, matchedField: 'title' }, card('h', 'host', null), card('m', 'moon', null)];
    const marks = overlayMarks(state, results, computeLayout(state, stage), stage);
    // host–moon are 109 apart centre to centre: 6 units edge to edge, under 8, so no constellation line between them.
    expect(marks.lines).toHaveLength(2);
    expect(marks.moonLines).toHaveLength(1);
    expect(marks.thumbs.map((t) => [t.cardId, t.privateHost])).toEqual([
      ['h', false],
      ['m', true],
    ]);
    expect(marks.chips.map((c) => [c.id, c.place.side])).toEqual([['far', 'left']]);
  });
});

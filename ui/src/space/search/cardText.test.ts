import { describe, expect, it } from 'vitest';
import type { CardMeta, CardSummary } from '../../cards/meta/types';
import { emptyAppState } from '../state/appState';
import { createCardTextCache } from './cardText';
import { createResultsMemo } from './results';

function world() {
  const summaries = new Map<string, CardSummary>();
  const records = new Map<string, CardMeta>();
  const drops = new Set<(id: string) => void>();
  let reads = 0;
  const texts = createCardTextCache({
    summary: (id) => {
      reads += 1;
      return summaries.get(id) ?? { headline: '', textPlain: '', svg: null };
    },
    record: (id) => records.get(id),
    subscribeDrops: (l) => (drops.add(l), () => drops.delete(l)),
  });
  const drop = (id: string) => drops.forEach((l) => l(id));
  return { summaries, records, texts, drop, reads: () => reads };
}

describe('search over card texts', () => {
  it('follows a change of a card\'s text while the lists stay the same', () => {
    const w = world();
    const state = { ...emptyAppState(), globes: [{ id: 'g1', title: '', x: 0.5, y: 0.5, ringColor: '#fff', cardIds: ['c1'] }] };
    const results = createResultsMemo(w.texts);
    w.summaries.set('c1', { headline: 'Old words', textPlain: '', svg: null });
    expect(results(state, 'new')).toEqual([]);
    w.summaries.set('c1', { headline: 'New words', textPlain: '', svg: null });
    expect(results(state, 'new')).toEqual([]);
    w.drop('c1');
    expect(results(state, 'new').map((r) => r.kind === 'card' && r.matchedField)).toEqual(['headline']);
  });

  it('reads each card once per drop, however many queries run', () => {
    const w = world();
    const state = { ...emptyAppState(), orphanCardIds: ['a', 'b'] };
    const results = createResultsMemo(w.texts);
    for (const q of ['x', 'y', 'z', 'x']) results(state, q);
    expect(w.reads()).toBe(2);
    w.drop('a');
    results(state, 'q');
    expect(w.reads()).toBe(3);
  });

  it('a record that cannot be read counts as no tags, phrases or drawing text', () => {
    const texts = createCardTextCache({
      summary: () => ({ headline: 'Plan', textPlain: 'body', svg: null }),
      record: () => {
        throw new Error('unreadable');
      },
      subscribeDrops: () => () => {},
    });
    expect(texts.text('c')).toEqual({ tags: [], headline: 'plan', phrases: '', drawing: '', body: 'body', headGrams: expect.any(Int32Array), bodyGrams: expect.any(Int32Array) });
  });
});

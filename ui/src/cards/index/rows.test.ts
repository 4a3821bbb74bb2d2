import { describe, expect, it } from 'vitest';
import type { Cube, Globe } from '../../space/state/types';
import { countLine, dragStarted, dropIndex, indexRows, isRowFull, landingCard } from './rows';

const globe = (id: string, title: string, n = 0): Globe =>
  ({ id, title, x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: Array.from({ length: n }, (_, i) => `${id}-c${i}`) }) as Globe;
const cube = (id: string, title: string, n = 0): Cube =>
  ({ id, title, x: 0.5, y: 0.5, cardIds: Array.from({ length: n }, (_, i) => `${id}-c${i}`) }) as Cube;

describe('rows and header', () => {
  it('globes by title, case-insensitively with empty as Untitled, then cubes by title', () => {
    const rows = indexRows([globe('g1', 'zeta'), globe('g2', ''), globe('g3', 'Alpha'), globe('g4', 'beta')], [cube('c1', 'b'), cube('c2', 'A')]);
    expect(rows.map((r) => r.id)).toEqual(['g3', 'g4', 'g2', 'g1', 'c2', 'c1']);
  });

  it.each<[string, Globe[], Cube[], string]>([
    ['one globe, one card, no cubes', [globe('g', 'A', 1)], [], '1 card · 1 globe'],
    ['nothing', [], [], '0 cards · 0 globes'],
    ['cards on cubes count too', [globe('g', 'A', 2), globe('h', 'B')], [cube('c', 'C', 3)], '5 cards · 2 globes · 1 cube'],
    ['two cubes', [], [cube('c', 'C', 1), cube('d', 'D')], '1 card · 0 globes · 2 cubes'],
  ])('count line: %s', (_name, globes, cubes, line) => {
    expect(countLine(globes, cubes)).toBe(line);
  });
});

describe('dragging rules', () => {
  it.each([
    [{ x: 0, y: 0 }, { x: 3, y: 3 }, false],
    [{ x: 0, y: 0 }, { x: 4.9, y: 0 }, false],
    [{ x: 0, y: 0 }, { x: 3, y: 4 }, true],
    [{ x: 10, y: 10 }, { x: 10, y: 4 }, true],
  ])('from %o to %o starts a drag: %s', (from, to, started) => {
    expect(dragStarted(from, to)).toBe(started);
  });

  it.each<[string, { kind: 'globe' | 'cube'; id: string; cardIds: string[] }, string, boolean]>([
    ['a full globe', { kind: 'globe', id: 'g', cardIds: Array(28).fill('x') }, 'other', true],
    ['a full globe, its own row', { kind: 'globe', id: 'g', cardIds: Array(28).fill('x') }, 'g', false],
    ['a globe with 27', { kind: 'globe', id: 'g', cardIds: Array(27).fill('x') }, 'other', false],
    ['a full cube', { kind: 'cube', id: 'c', cardIds: Array(6).fill('x') }, 'other', true],
    ['a cube with 5', { kind: 'cube', id: 'c', cardIds: Array(5).fill('x') }, 'other', false],
    ['a full cube, its own row', { kind: 'cube', id: 'c', cardIds: Array(6).fill('x') }, 'c', false],
  ])('%s: full %s', (_name, row, from, full) => {
    expect(isRowFull(row, from)).toBe(full);
  });

  const centres = [
    { cardId: 'a', x: 40 },
    { cardId: 'b', x: 140 },
    { cardId: 'c', x: 240 },
  ];
  it.each([
    ['left of everything', 0, 'z', 'a', 0],
    ['between a and b', 90, 'z', 'b', 1],
    ['right of everything', 500, 'z', null, 3],
    ['a dragged right past b', 150, 'a', 'c', 1],
    ['a dragged behind the last', 300, 'a', null, 2],
    ['c dragged to the front', 10, 'c', 'a', 0],
    ['b over itself', 140, 'b', 'c', 1],
  ])('%s lands before %s at index %i', (_name, x, dragged, before, index) => {
    const landing = landingCard(centres, x, dragged);
    expect(landing).toBe(before);
    const ids = ['a', 'b', 'c'];
    expect(dropIndex(dragged === 'z' ? ids : ids, dragged, landing)).toBe(index);
  });
});

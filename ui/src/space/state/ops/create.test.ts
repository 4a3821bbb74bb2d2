import { beforeEach, describe, expect, it } from 'vitest';
import { resetIdCounters } from '../ids';
import { createCard, createCube, createGlobe, createSign, createTemplate, TEMPLATE_SIZES } from './create';
import { appState, cards, cube, dialogs, globe } from './fixtures';

beforeEach(() => resetIdCounters());

describe('createCard', () => {
  it.each([
    { count: 21, answer: true, asked: [], added: true },
    {
      count: 22,
      answer: true,
      asked: ['Approaching limit: this globe has 22 of 28 cards (6 slots left). Add another?'],
      added: true,
    },
    {
      count: 22,
      answer: false,
      asked: ['Approaching limit: this globe has 22 of 28 cards (6 slots left). Add another?'],
      added: false,
    },
    {
      count: 28,
      answer: true,
      asked: ['This globe already has 28 cards (the maximum). Make a new globe or move a card off this one first.'],
      added: false,
    },
  ])('focused globe holding $count cards, answer $answer', ({ count, answer, asked, added }) => {
    const before = appState({ globes: [globe('g', { cardIds: cards('c', count) })], focusedGlobeId: 'g' });
    const ui = dialogs(answer);
    const { state, id } = createCard(before, ui);
    expect(ui.shown).toEqual(asked);
    if (added) {
      expect(state.globes[0].cardIds).toEqual([...cards('c', count), id]);
      expect(state.openedCardId).toBe(id);
      expect(state.orphanCardIds).toBe(before.orphanCardIds);
    } else {
      expect(id).toBeNull();
      expect(state).toBe(before);
    }
  });

  it.each([
    ['a cube is focused', { focusedCubeId: 'k' }],
    ['nothing is focused', {}],
    ['the focused globe no longer exists', { focusedGlobeId: 'gone' }],
  ])('goes to the staging tray when %s', (_name, focus) => {
    const before = appState({ globes: [globe('g')], cubes: [cube('k')], orphanCardIds: ['old'], ...focus });
    const { state, id } = createCard(before, dialogs());
    expect(id).toMatch(/^c1-/);
    expect(state.orphanCardIds).toEqual(['old', id]);
    expect(state.globes).toBe(before.globes);
    expect(state.openedCardId).toBe(id);
  });
});

describe('createGlobe', () => {
  it.each([
    [undefined, 'Untitled'],
    ['   ', 'Untitled'],
    ['  Plans  ', 'Plans'],
  ])('title %j becomes %j', (title, expected) => {
    const { state, id } = createGlobe(appState(), title);
    expect(state.globes).toEqual([{ id, title: expected, x: 0.375, y: 0.5, ringColor: '#9298A3', cardIds: [] }]);
  });

  it('takes the next free cell among globes, cubes, icons and signs', () => {
    const before = appState({
      globes: [globe('a', { x: 0.3, y: 0.5 })],
      cubes: [cube('k', { x: 0.6, y: 0.5 })],
      signs: [{ id: 's', text: 'x', x: 0.1, y: 0.5, size: 56, inFront: false }],
    });
    const { state, id } = createGlobe(before);
    expect(state.globes.find((g) => g.id === id)).toMatchObject({ x: 0.875, y: 0.5 });
    expect(state.signs).toBe(before.signs);
  });
});

describe('createCube and createSign', () => {
  it('writes the cube collection into a record that had none', () => {
    const { state, id } = createCube(appState());
    expect(state.cubes).toEqual([
      { id, title: 'Untitled', x: 0.375, y: 0.5, cardIds: [], moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null },
    ]);
  });

  it('makes a sign with the default text, size and layer', () => {
    const { state, id } = createSign(appState());
    expect(state.signs).toEqual([{ id, text: 'NEW SIGN', x: 0.375, y: 0.5, size: 56, inFront: false }]);
  });
});

describe('createTemplate', () => {
  it.each([
    ['orbit', undefined, { x: 0.5, y: 0.5 }],
    ['xy-graph', undefined, { armL: 150, armR: 150, armU: 150, armD: 150 }],
    ['line', undefined, { lineX1: -140, lineY1: 0, lineX2: 140, lineY2: 0, lineVariant: 'plain' }],
    ['line', 'left', { lineVariant: 'left' }],
    ['pop', undefined, { popShape: 'circle', popFill: '#ffff00', popTextColor: 'black', inFront: false, x: 0.375 }],
    ['timer', undefined, { x: 0.375, y: 0.5 }],
  ] as const)('%s (%s) gets its extras', (kind, variant, extras) => {
    const { state, id } = createTemplate(appState(), kind, variant);
    expect(state.templates[0]).toMatchObject({ id, kind, ...TEMPLATE_SIZES[kind], ...extras });
  });

  it('starts a to-do list with one empty item', () => {
    const { state } = createTemplate(appState(), 'todo');
    expect(state.templates[0].todoItems).toEqual([{ id: expect.stringMatching(/^td1-/), text: '', done: false }]);
  });

  it('places pop circles and timers among the other items, the rest in the middle', () => {
    const before = appState({ globes: [globe('g', { x: 0.375, y: 0.5 })] });
    expect(createTemplate(before, 'pop').state.templates[0]).toMatchObject({ x: 0.625, y: 0.5 });
    expect(createTemplate(before, 'calendar-grid').state.templates[0]).toMatchObject({ x: 0.5, y: 0.5, w: 620, h: 400 });
  });
});

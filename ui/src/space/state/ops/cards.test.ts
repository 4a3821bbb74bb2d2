import { describe, expect, it } from 'vitest';
import {
  cardPosition,
  deleteCard,
  navigateCard,
  onPlaceCardOnCube,
  onPlaceCardOnGlobe,
  onPlaceCardsOnCube,
  onPlaceCardsOnGlobe,
  unplaceCard,
} from './cards';
import { appState, cards, cube, dialogs, globe } from './fixtures';

describe('placing one card on a globe', () => {
  const before = () =>
    appState({
      globes: [globe('g', { cardIds: ['a', 'b', 'c'] }), globe('h', { cardIds: ['x'] })],
      cubes: [cube('k', { cardIds: ['y'] })],
      orphanCardIds: ['t'],
    });

  it.each([
    ['t', undefined, ['a', 'b', 'c', 't']],
    ['t', 1, ['a', 't', 'b', 'c']],
    ['t', -2, ['a', 'b', 'c', 't']],
    ['t', 9, ['a', 'b', 'c', 't']],
    ['y', 0, ['y', 'a', 'b', 'c']],
    ['a', 2, ['b', 'c', 'a']],
  ])('card %s at index %s', (card, index, expected) => {
    const { state, placed } = onPlaceCardOnGlobe(before(), card, 'g', index, dialogs());
    expect(placed).toBe(true);
    expect(state.globes[0].cardIds).toEqual(expected);
    const everywhere = [...state.globes, ...(state.cubes ?? [])].flatMap((h) => h.cardIds).concat(state.orphanCardIds);
    expect(everywhere.filter((id) => id === card)).toHaveLength(1);
  });

  it('a full globe refuses a new card with a message, but takes a reorder of its own', () => {
    const full = appState({ globes: [globe('g', { cardIds: cards('c', 28) })], orphanCardIds: ['t'] });
    const ui = dialogs();
    const refused = onPlaceCardOnGlobe(full, 't', 'g', undefined, ui);
    expect(refused).toEqual({ state: full, placed: false });
    expect(ui.shown).toEqual(['That globe is full (28 cards). Move a card off it first, or pick a different globe.']);
    expect(onPlaceCardOnGlobe(full, 'c1', 'g', undefined, ui).placed).toBe(true);
  });
});

describe('placing one card on a cube', () => {
  it.each([
    ['a card already there', ['t', 'b'], true, ['t', 'b']],
    ['a cube with room', ['b'], true, ['b', 't']],
    ['a full cube', cards('c', 6), false, cards('c', 6)],
  ])('%s', (_n, cubeCards, placed, expected) => {
    const before = appState({ cubes: [cube('k', { cardIds: cubeCards })], orphanCardIds: cubeCards.includes('t') ? [] : ['t'] });
    const result = onPlaceCardOnCube(before, 't', 'k');
    expect(result.placed).toBe(placed);
    expect(result.state.cubes?.[0].cardIds).toEqual(expected);
    if (!placed) expect(result.state).toBe(before);
  });
});

describe('group drops', () => {
  it('three tray cards on a globe holding 27: one fits, two stay in the tray', () => {
    const before = appState({ globes: [globe('g', { cardIds: cards('c', 27) })], orphanCardIds: ['t1', 't2', 't3', 'u'] });
    const { state, leftover } = onPlaceCardsOnGlobe(before, ['t1', 't2', 't3'], 'g');
    expect(leftover).toEqual(['t2', 't3']);
    expect(state.globes[0].cardIds).toEqual([...cards('c', 27), 't1']);
    expect(state.orphanCardIds).toEqual(['t2', 't3', 'u']);
  });

  it('five tray cards on a cube holding 3: the first three fit', () => {
    const before = appState({ cubes: [cube('k', { cardIds: ['a', 'b', 'c'] })], orphanCardIds: cards('t', 5) });
    const { state, leftover } = onPlaceCardsOnCube(before, cards('t', 5), 'k');
    expect(leftover).toEqual(['t4', 't5']);
    expect(state.cubes?.[0].cardIds).toEqual(['a', 'b', 'c', 't1', 't2', 't3']);
    expect(state.orphanCardIds).toEqual(['t4', 't5']);
  });

  it('cards from another globe leave it; cards already on the host move to the end', () => {
    const before = appState({ globes: [globe('g', { cardIds: ['a', 'b'] }), globe('h', { cardIds: ['x', 'y'] })] });
    const { state, leftover } = onPlaceCardsOnGlobe(before, ['a', 'x'], 'g');
    expect(leftover).toEqual([]);
    expect(state.globes[0].cardIds).toEqual(['b', 'a', 'x']);
    expect(state.globes[1].cardIds).toEqual(['y']);
  });

  it('nothing fitting leaves the record untouched', () => {
    const before = appState({ cubes: [cube('k', { cardIds: cards('c', 6) })], orphanCardIds: ['t'] });
    const result = onPlaceCardsOnCube(before, ['t'], 'k');
    expect(result).toEqual({ state: before, leftover: ['t'] });
    expect(result.state).toBe(before);
  });
});

describe('taking cards off and deleting them', () => {
  const before = () =>
    appState({ globes: [globe('g', { cardIds: ['a', 'b'] })], cubes: [cube('k', { cardIds: ['c'] })], orphanCardIds: ['t', 'u'] });

  it.each([
    ['a', ['t', 'u', 'a']],
    ['c', ['t', 'u', 'c']],
    ['t', ['t', 'u']],
  ])('unplacing %s leaves the tray %j', (card, tray) => {
    const state = unplaceCard(before(), card);
    expect(state.orphanCardIds).toEqual(tray);
    expect(state.globes[0].cardIds).not.toContain(card);
    expect(state.cubes?.[0].cardIds).not.toContain(card);
  });

  it('deleting removes the card everywhere and keeps untouched collections', () => {
    const start = before();
    const state = deleteCard(start, 'c');
    expect(state.cubes?.[0].cardIds).toEqual([]);
    expect(state.globes).toBe(start.globes);
    expect(state.orphanCardIds).toBe(start.orphanCardIds);
  });
});

describe('card navigation', () => {
  const state = appState({
    globes: [globe('g', { cardIds: ['a', 'b', 'c'] })],
    cubes: [cube('k', { cardIds: ['x', 'y'] })],
    orphanCardIds: ['t'],
  });

  it.each([
    ['b', 1, 'c', { position: 2, total: 3 }],
    ['b', -1, 'a', { position: 2, total: 3 }],
    ['c', 1, null, { position: 3, total: 3 }],
    ['x', 1, 'y', { position: 1, total: 2 }],
    ['t', 1, null, null],
  ] as const)('from %s by %i opens %s', (card, step, expected, position) => {
    expect(cardPosition(state, card)).toEqual(position);
    const next = navigateCard({ ...state, openedCardId: card }, card, step);
    expect(next.openedCardId).toBe(expected ?? card);
  });
});

// Putting cards on globes and cubes, taking them off, deleting them, and
// stepping through a host's cards in the card editor. A card is on at most
// one host or in the staging tray: every placement first takes it from
// everywhere else.

import { MAX_CUBE_CARDS, MAX_GLOBE_CARDS } from '../limits';
import type { AppState, Cube, Globe, Id } from '../types';
import { appendMissing, cubesOf, type Dialogs, findById, takeCardsEverywhere, updateById, withCubes } from './common';
import { groupFit } from './placement';

export function globeFullOnDropText(): string {
  return `That globe is full (${MAX_GLOBE_CARDS} cards). Move a card off it first, or pick a different globe.`;
}

export function onCardClick(state: AppState, cardId: Id): AppState {
  return state.openedCardId === cardId ? state : { ...state, openedCardId: cardId };
}

function insertAt(list: Id[], id: Id, index?: number): Id[] {
  const at = index === undefined || !Number.isInteger(index) || index < 0 || index > list.length ? list.length : index;
  return [...list.slice(0, at), id, ...list.slice(at)];
}

/** Places one card on a globe at `index` (else at the end). False when the globe is full. */
export function onPlaceCardOnGlobe(
  state: AppState,
  cardId: Id,
  globeId: Id,
  index: number | undefined,
  dialogs: Pick<Dialogs, 'alert'>,
): { state: AppState; placed: boolean } {
  const globe = findById(state.globes, globeId);
  if (!globe) return { state, placed: false };
  if (!globe.cardIds.includes(cardId) && globe.cardIds.length >= MAX_GLOBE_CARDS) {
    dialogs.alert(globeFullOnDropText());
    return { state, placed: false };
  }
  const taken = takeCardsEverywhere(state, new Set([cardId]));
  const globes = updateById(taken.globes, globeId, (g) => ({ ...g, cardIds: insertAt(g.cardIds, cardId, index) }));
  return { state: { ...taken, globes }, placed: true };
}

/** Places one card on a cube. Already there counts as placed; a full cube refuses. */
export function onPlaceCardOnCube(state: AppState, cardId: Id, cubeId: Id): { state: AppState; placed: boolean } {
  const cube = findById(cubesOf(state), cubeId);
  if (!cube) return { state, placed: false };
  if (cube.cardIds.includes(cardId)) return { state, placed: true };
  if (cube.cardIds.length >= MAX_CUBE_CARDS) return { state, placed: false };
  const taken = takeCardsEverywhere(state, new Set([cardId]));
  const cubes = updateById(cubesOf(taken), cubeId, (c) => ({ ...c, cardIds: [...c.cardIds, cardId] }));
  return { state: withCubes(taken, cubes), placed: true };
}

type Host = Globe | Cube;

function placeGroup<H extends Host>(
  state: AppState,
  cardIds: readonly Id[],
  host: H | undefined,
  capacity: number,
  write: (state: AppState, hostId: Id, cardIds: Id[]) => AppState,
): { state: AppState; leftover: Id[] } {
  if (!host) return { state, leftover: [] };
  const fit = groupFit(cardIds, host.cardIds, capacity);
  if (fit.fitting.length === 0) return { state, leftover: fit.leftover };
  const taken = takeCardsEverywhere(state, new Set(fit.fitting));
  return { state: write(taken, host.id, fit.cardIds), leftover: fit.leftover };
}

/** Cards dropped together on a globe: as many as fit; the rest stay where they were. */
export function onPlaceCardsOnGlobe(state: AppState, cardIds: readonly Id[], globeId: Id): { state: AppState; leftover: Id[] } {
  return placeGroup(state, cardIds, findById(state.globes, globeId), MAX_GLOBE_CARDS, (s, id, ids) => ({
    ...s,
    globes: updateById(s.globes, id, (g) => ({ ...g, cardIds: ids })),
  }));
}

/** Cards dropped together on a cube: as many as fit; the rest stay where they were. */
export function onPlaceCardsOnCube(state: AppState, cardIds: readonly Id[], cubeId: Id): { state: AppState; leftover: Id[] } {
  return placeGroup(state, cardIds, findById(cubesOf(state), cubeId), MAX_CUBE_CARDS, (s, id, ids) =>
    withCubes(s, updateById(cubesOf(s), id, (c) => ({ ...c, cardIds: ids }))),
  );
}

/** Takes the card off its globe or cube and puts it in the staging tray. */
export function unplaceCard(state: AppState, cardId: Id): AppState {
  const taken = takeCardsEverywhere(state, new Set([cardId]));
  // A tray card keeps its place in the tray.
  return { ...taken, orphanCardIds: appendMissing(state.orphanCardIds, [cardId]) };
}

/** Removes the card from every host and the tray; its records are left for the storage sweep. */
export function deleteCard(state: AppState, cardId: Id): AppState {
  return takeCardsEverywhere(state, new Set([cardId]));
}

/** The card list the card belongs to: the first globe holding it, else the first cube. */
function hostListOf(state: AppState, cardId: Id): Id[] | null {
  const globe = state.globes.find((g) => g.cardIds.includes(cardId));
  if (globe) return globe.cardIds;
  return cubesOf(state).find((c) => c.cardIds.includes(cardId))?.cardIds ?? null;
}

/** 1-based position of the card on its host and the host's card count; null for tray cards. */
export function cardPosition(state: AppState, cardId: Id): { position: number; total: number } | null {
  const list = hostListOf(state, cardId);
  return list ? { position: list.indexOf(cardId) + 1, total: list.length } : null;
}

/** The neighbour `step` (−1 or +1) away on the card's host, or null when there is none. */
export function neighbourCard(state: AppState, cardId: Id, step: -1 | 1): Id | null {
  const list = hostListOf(state, cardId);
  if (!list) return null;
  return list[list.indexOf(cardId) + step] ?? null;
}

/** Opens the neighbouring card on the same host, when there is one. */
export function navigateCard(state: AppState, cardId: Id, step: -1 | 1): AppState {
  const next = neighbourCard(state, cardId, step);
  return next === null ? state : onCardClick(state, next);
}

// Cube operations raised by the canvas and the focused cube view.

import { PRESENT_HEADLINE_MAX } from '../limits';
import type { AppState, Cube, Id, PresentHeadline } from '../types';
import { appendMissing, cubesOf, findById, moveWithin, placedAt, takeCardsEverywhere, updateById, withCubes } from './common';
import { spaceMoonsForJoin, spaceRidersForJoin } from './orbits';
import { EMPTY_SELECTION, type Selection, type WithSelection } from './selection';

function patchCube(state: AppState, id: Id, fn: (c: Cube) => Cube): AppState {
  return withCubes(state, updateById(cubesOf(state), id, fn));
}

export function onCubeMove(state: AppState, id: Id, x: number, y: number): AppState {
  return patchCube(state, id, (c) => placedAt(c, x, y));
}

/** Titles are trimmed; an empty one keeps the old title. */
export function onCubeTitleChange(state: AppState, id: Id, title: string): AppState {
  const trimmed = title.trim();
  if (!trimmed) return state;
  return patchCube(state, id, (c) => (c.title === trimmed ? c : { ...c, title: trimmed }));
}

export function onCubePresentHeadlineChange(state: AppState, id: Id, headline: PresentHeadline): AppState {
  const kept = { ...headline, text: headline.text.slice(0, PRESENT_HEADLINE_MAX) };
  return patchCube(state, id, (c) => ({ ...c, presentHeadline: kept }));
}

/** Makes the cube a moon of globe `hostId` (spacing the host's moons evenly); null frees it. */
export function onSetCubeMoon(state: AppState, selection: Selection, id: Id, hostId: Id | null, angle?: number): WithSelection {
  const cube = findById(cubesOf(state), id);
  if (!cube) return { state, selection };
  if (hostId === null) {
    return { state: patchCube(state, id, (c) => (c.moonOfGlobeId === null ? c : { ...c, moonOfGlobeId: null })), selection: EMPTY_SELECTION };
  }
  if (!findById(state.globes, hostId)) return { state, selection };
  const start = Number.isFinite(angle) ? (angle as number) : (cube.moonAngle0 ?? 0);
  const spaced = spaceMoonsForJoin(state, { kind: 'cube', id }, hostId, start);
  const next = patchCube(spaced.state, id, (c) => ({ ...c, moonOfGlobeId: hostId, moonAngle0: spaced.value, orbitPathId: null }));
  return { state: next, selection: EMPTY_SELECTION };
}

/** Puts the cube on orbit template `pathId` at `phase` (spacing the riders evenly); null takes it off. */
export function onSetCubeOrbit(state: AppState, selection: Selection, id: Id, pathId: Id | null, phase = 0): WithSelection {
  if (!findById(cubesOf(state), id)) return { state, selection };
  if (pathId === null) {
    return { state: patchCube(state, id, (c) => (c.orbitPathId === null ? c : { ...c, orbitPathId: null })), selection: EMPTY_SELECTION };
  }
  if (findById(state.templates, pathId)?.kind !== 'orbit') return { state, selection };
  const spaced = spaceRidersForJoin(state, { kind: 'cube', id }, pathId, Number.isFinite(phase) ? phase : 0);
  const next = patchCube(spaced.state, id, (c) => ({ ...c, orbitPathId: pathId, orbitPhase: spaced.value, moonOfGlobeId: null }));
  return { state: next, selection: EMPTY_SELECTION };
}

export function onReorderCardsOnCube(state: AppState, id: Id, from: number, to: number): AppState {
  return patchCube(state, id, (c) => {
    const cardIds = moveWithin(c.cardIds, from, to);
    return cardIds === c.cardIds ? c : { ...c, cardIds };
  });
}

/** Removes the cube after its confirmation; its cards are dropped or go to the staging tray. */
export function deleteCube(state: AppState, id: Id, deleteCards: boolean): AppState {
  const cube = findById(cubesOf(state), id);
  if (!cube) return state;
  let next = withCubes(state, cubesOf(state).filter((c) => c.id !== id));
  next = deleteCards
    ? takeCardsEverywhere(next, new Set(cube.cardIds))
    : { ...next, orphanCardIds: appendMissing(next.orphanCardIds, cube.cardIds) };
  if (next.focusedCubeId === id) next = { ...next, focusedCubeId: null };
  return next;
}

// Moons and orbit riders: releasing them and re-spacing a host's moons or a
// path's riders when one more joins.

import type { AppState, Cube, Globe, Id } from '../types';
import { cubesOf, updateEach, withCubes } from './common';
import { spaceMoonAngles, spaceOrbitPhases } from './placement';

export interface Member {
  kind: 'globe' | 'cube';
  id: Id;
}

/** Every globe and cube circling `hostId` becomes free (`moonOfGlobeId` null). */
export function releaseMoonsOf(state: AppState, hostId: Id): AppState {
  const free = <T extends Globe | Cube>(item: T): T => (item.moonOfGlobeId === hostId ? { ...item, moonOfGlobeId: null } : item);
  const globes = updateEach(state.globes, free);
  const cubes = updateEach(cubesOf(state), free);
  const next = globes === state.globes ? state : { ...state, globes };
  return withCubes(next, cubes);
}

type Circler = Globe | Cube;
type Spacer = (start: number, others: readonly number[]) => { joining: number; others: number[] };

/**
 * Re-spaces the globes, then cubes, for which `belongs` holds (other than the
 * joining member) around a member joining at `start`. Returns the record with
 * the others moved and the joining member's value; binding the joining member
 * itself is left to the caller.
 */
function spaceForJoin(
  state: AppState,
  joining: Member,
  start: number,
  belongs: (item: Circler) => boolean,
  field: 'moonAngle0' | 'orbitPhase',
  space: Spacer,
): { state: AppState; value: number } {
  const cubes = cubesOf(state);
  const other = (kind: Member['kind']) => (item: Circler) => belongs(item) && !(joining.kind === kind && joining.id === item.id);
  const others: Circler[] = [...state.globes.filter(other('globe')), ...cubes.filter(other('cube'))];
  const spaced = space(start, others.map((item) => item[field] ?? 0));
  const valueOf = new Map<Circler, number>(others.map((item, i) => [item, spaced.others[i]]));
  const respace = <T extends Circler>(item: T): T => {
    const value = valueOf.get(item);
    return value === undefined || value === item[field] ? item : { ...item, [field]: value };
  };
  const globes = updateEach(state.globes, respace);
  const next = withCubes(globes === state.globes ? state : { ...state, globes }, updateEach(cubes, respace));
  return { state: next, value: spaced.joining };
}

/** Spaces the other moons of `hostId` evenly around a member joining at angle `start`. */
export function spaceMoonsForJoin(state: AppState, joining: Member, hostId: Id, start: number): { state: AppState; value: number } {
  return spaceForJoin(state, joining, start, (item) => item.moonOfGlobeId === hostId, 'moonAngle0', spaceMoonAngles);
}

/** Spaces the other riders of orbit `pathId` evenly around a member joining at phase `start`. */
export function spaceRidersForJoin(state: AppState, joining: Member, pathId: Id, start: number): { state: AppState; value: number } {
  return spaceForJoin(state, joining, start, (item) => item.orbitPathId === pathId, 'orbitPhase', spaceOrbitPhases);
}

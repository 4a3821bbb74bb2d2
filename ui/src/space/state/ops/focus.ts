// Focus: at most one globe or one cube is open in the focused view.

import type { AppState, Id } from '../types';
import { cubesOf, findById } from './common';
import { EMPTY_SELECTION, type Selection, type WithSelection } from './selection';

export function onFocus(state: AppState, selection: Selection, globeId: Id): WithSelection {
  if (!findById(state.globes, globeId)) return { state, selection };
  return { state: { ...state, focusedGlobeId: globeId, focusedCubeId: null }, selection: EMPTY_SELECTION };
}

export function onCubeFocus(state: AppState, selection: Selection, cubeId: Id): WithSelection {
  if (!findById(cubesOf(state), cubeId)) return { state, selection };
  return { state: { ...state, focusedCubeId: cubeId, focusedGlobeId: null }, selection: EMPTY_SELECTION };
}

export function onUnfocus(state: AppState): AppState {
  if (state.focusedGlobeId === null && (state.focusedCubeId ?? null) === null) return state;
  return { ...state, focusedGlobeId: null, focusedCubeId: null };
}

// Sign operations.

import type { AppState, Id, Sign, SignColor } from '../types';
import { omitKey, patchItem, placedAt, removeIds, sizedTo } from './common';

export const SIGN_SIZE_RANGE = [12, 240] as const;

function patchSign(state: AppState, id: Id, fn: (s: Sign) => Sign): AppState {
  return patchItem(state, 'signs', id, fn);
}

export function onSignMove(state: AppState, id: Id, x: number, y: number): AppState {
  return patchSign(state, id, (s) => placedAt(s, x, y));
}

export function onSignResize(state: AppState, id: Id, size: number): AppState {
  return patchSign(state, id, (s) => sizedTo(s, size, SIGN_SIZE_RANGE));
}

/** A text that is empty or only spaces keeps the old one. */
export function onSignEdit(state: AppState, id: Id, text: string): AppState {
  if (text.trim() === '') return state;
  return patchSign(state, id, (s) => (s.text === text ? s : { ...s, text }));
}

export function onSignLayerToggle(state: AppState, id: Id): AppState {
  return patchSign(state, id, (s) => ({ ...s, inFront: !s.inFront }));
}

/** `accent` is the older way of saying red: written with red, dropped otherwise. */
export function onSignColorChange(state: AppState, id: Id, color: SignColor): AppState {
  return patchSign(state, id, (s) => (color === 'red' ? { ...s, color, accent: true } : omitKey({ ...s, color }, 'accent')));
}

export function onSignDelete(state: AppState, id: Id): AppState {
  const signs = removeIds(state.signs, new Set([id]));
  return signs === state.signs ? state : { ...state, signs };
}

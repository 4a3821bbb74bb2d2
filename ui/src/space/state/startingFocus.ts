// The pending jump from the Index into this universe, taken once per window.

import { parseJsonObject } from '../../storage/json';
import { sessionGet, sessionRemove } from '../../storage/facilities/session';
import { SESSION_INDEX_JUMP } from '../../storage/keys';
import type { AppState } from './types';

export interface IndexJump {
  globeId: string | null;
  cubeId: string | null;
  cardId: string | null;
  mindMapKey: string | null;
}

const field = (o: Record<string, unknown>, k: string): string | null =>
  typeof o[k] === 'string' && o[k] !== '' ? (o[k] as string) : null;

export function parseIndexJump(text: string | null): IndexJump | null {
  const o = parseJsonObject(text);
  if (!o) return null;
  return {
    globeId: field(o, 'globeId'),
    cubeId: field(o, 'cubeId'),
    cardId: field(o, 'cardId'),
    mindMapKey: field(o, 'mindMapKey'),
  };
}

let taken = false;
let jump: IndexJump | null = null;

/** Reads and removes `lum-index-jump` the first time; later calls answer the same jump. */
export function takeIndexJump(): IndexJump | null {
  if (!taken) {
    taken = true;
    jump = parseIndexJump(sessionGet(SESSION_INDEX_JUMP));
    sessionRemove(SESSION_INDEX_JUMP);
  }
  return jump;
}

export function resetIndexJumpForTests(): void {
  taken = false;
  jump = null;
}

/** Focus and opened card as the jump names them; at most one of globe and cube is focused. */
export function applyStartingFocus(state: AppState, j: IndexJump | null): AppState {
  if (!j) return state;
  return {
    ...state,
    focusedGlobeId: j.globeId,
    focusedCubeId: j.globeId === null ? j.cubeId : null,
    openedCardId: j.cardId,
  };
}

// A jump from the Index. Inside this universe it focuses the globe or cube
// (leaving both grids), opens the card, and closes an unpinned Index; into
// another universe it is stored for the window that loads after the switch.

import type { IndexJump } from '../state/startingFocus';
import { onCardClick, onCubeFocus, onFocus } from '../state/ops';
import type { AppState } from '../state/types';
import type { ShellUi } from './uiState';
import type { IndexJumpTarget } from './views';

export interface JumpHere {
  state: AppState;
  ui: ShellUi;
  /** The mind map to open, if the jump names one. */
  mindMapKey: string | null;
}

export function jumpHere(state: AppState, ui: ShellUi, target: IndexJumpTarget): JumpHere {
  let next = state;
  let selection = ui.selection;
  if (target.globeId) ({ state: next, selection } = onFocus(next, selection, target.globeId));
  else if (target.cubeId) ({ state: next, selection } = onCubeFocus(next, selection, target.cubeId));
  if (target.cardId) next = onCardClick(next, target.cardId);
  return {
    state: next,
    ui: { ...ui, mainView: 'canvas', selection, indexOpen: ui.indexPinned && ui.indexOpen },
    mindMapKey: target.mindMapKey ?? null,
  };
}

/** The pending jump the next window reads at start. */
export function pendingJump(target: IndexJumpTarget): IndexJump {
  return {
    globeId: target.globeId ?? null,
    cubeId: target.cubeId ?? null,
    cardId: target.cardId ?? null,
    mindMapKey: target.mindMapKey ?? null,
  };
}

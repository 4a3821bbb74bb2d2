// Space port operations. Ports are never created here: those in stored data
// are moved, resized, deleted and docked at.

import type { AppState, Id } from '../types';
import { clamp, findById, omitKey, patchItem, placedAt, sizedTo, updateEach } from './common';

export const PORT_SIZE_RANGE = [150, 560] as const;

export function onSpacePortMove(state: AppState, id: Id, x: number, y: number): AppState {
  return patchItem(state, 'spacePorts', id, (p) => placedAt(p, x, y));
}

export function onSpacePortResize(state: AppState, id: Id, size: number): AppState {
  return patchItem(state, 'spacePorts', id, (p) => sizedTo(p, size, PORT_SIZE_RANGE));
}

/**
 * Removes the port. Its docked globes are set down in a row beside where the
 * port stood, in slot order from left to right.
 */
export function onSpacePortDelete(state: AppState, id: Id): AppState {
  const port = findById(state.spacePorts, id);
  if (!port) return state;
  const globes = updateEach(state.globes, (g) => {
    if (g.dockedToPortId !== id) return g;
    const slot = g.dockSlot ?? 0;
    return omitKey(
      { ...g, dockedToPortId: null, x: clamp(port.x + 0.06 * (slot - 1.5), 0.05, 0.95), y: clamp(port.y, 0.12, 0.9) },
      'dockSlot',
    );
  });
  return { ...state, globes, spacePorts: state.spacePorts.filter((p) => p.id !== id) };
}

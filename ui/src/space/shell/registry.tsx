// The views and services the main window mounts. Parts of the app register
// theirs here; a place without one stays empty.

import { SpaceCanvas } from '../canvas/SpaceCanvas';
import { DeleteConfirmation } from '../items/DeleteConfirmation';
import { cubesOf, findById } from '../state/ops';
import { isHost } from '../../host';
import { IndexPanel } from '../../storage/index/IndexPanel';
import type { DeleteConfirmProps, ShellServices, ShellViews } from './views';

function DeleteConfirm({ kind, id, state, onConfirm, onCancel }: DeleteConfirmProps) {
  const host = kind === 'globe' ? findById(state.globes, id) : findById(cubesOf(state), id);
  if (!host) return null;
  return (
    <DeleteConfirmation
      kind={kind}
      itemId={id}
      title={host.title}
      cardCount={host.cardIds.length}
      onCancel={onCancel}
      onConfirm={onConfirm}
    />
  );
}

export const shellViews: ShellViews = {
  canvas: SpaceCanvas,
  deleteConfirm: DeleteConfirm,
  indexPanel: IndexPanel,
};

/** Outside the host the Today page opens as a browser window of its own. */
function openTodayInBrowser(): void {
  window.open('/today/index.html', 'lum-today', 'width=1040,height=900');
}

// A service left out hides the controls that would call it.
export const shellServices: ShellServices = {
  openTodayWindow: isHost() ? undefined : openTodayInBrowser,
};

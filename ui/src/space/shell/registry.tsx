// The views and services the main window mounts. Parts of the app register
// theirs here; a place without one stays empty.

import { ShellCardEditor } from '../../cards/editor/ShellCardEditor';
import { handOffToDraftWindow } from '../../cards/drafting/openDraftWindow';
import { SpaceCanvas } from '../canvas/SpaceCanvas';
import { DeleteConfirmation } from '../items/DeleteConfirmation';
import { IconEditor } from '../items/IconEditor';
import { ElementsPicker, LinePicker } from '../templates/Pickers';
import { iconPhotoStore } from './iconPhotos';
import { cubesOf, findById } from '../state/ops';
import { openTodayWindow } from '../../calendar/today';
import { MindMapGrid } from '../../mindmap/index/MindMapGrid';
import { openMindMap } from '../../mindmap/open/openMindMap';
import { IndexPanel } from '../../storage/index/IndexPanel';
import { AlertPopover } from '../alerts/AlertPopover';
import { AlertTray } from '../alerts/AlertTray';
import { Dock } from '../alerts/Dock';
import { silenceAll } from '../alerts/store';
import { SearchBar } from '../search/SearchBar';
import { GlobeGridView } from '../../cards/index/GlobeGridView';
import { ShellPresent } from '../../presenter/ShellPresent';
import type { DeleteConfirmProps, IconEditorProps, ShellServices, ShellViews } from './views';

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

const photos = iconPhotoStore();

function ShellIconEditor(props: IconEditorProps) {
  return <IconEditor {...props} photos={photos} />;
}

export const shellViews: ShellViews = {
  canvas: SpaceCanvas,
  cardEditor: ShellCardEditor,
  deleteConfirm: DeleteConfirm,
  iconEditor: ShellIconEditor,
  elementsPicker: ElementsPicker,
  linePicker: LinePicker,
  indexPanel: IndexPanel,
  mindMapGrid: MindMapGrid,
  searchBar: SearchBar,
  alertTray: AlertTray,
  alertPopover: AlertPopover,
  dock: Dock,
  globeGrid: GlobeGridView,
  present: ShellPresent,
};

export const shellServices: ShellServices = {
  openTodayWindow,
  draftInNewWindow: (cardId) => handOffToDraftWindow(cardId),
  openMindMap: (key) => void openMindMap(key),
  silenceAlerts: silenceAll,
};

// The card overlay as the main window mounts it.

import type { CardEditorProps } from '../../space/shell/views';
import { windowActions } from '../../storage/universes/windowContext';
import { CardOverlay } from './CardOverlay';

export function ShellCardEditor(props: CardEditorProps) {
  return (
    <CardOverlay
      cardId={props.cardId}
      isOrphan={props.isOrphan}
      autoFocusTitle={props.justCreated}
      position={props.position ? { index: props.position.position, total: props.position.total } : null}
      onClose={props.onClose}
      onDelete={props.onDelete}
      onPlaceOnGlobe={props.onPlaceOnGlobe}
      onMoveToDifferentGlobe={props.onMoveToDifferentGlobe}
      onDraftInNewWindow={props.onDraftInNewWindow}
      onPrev={props.onPrev}
      onNext={props.onNext}
      confirm={(text) => windowActions().confirm(text)}
    />
  );
}

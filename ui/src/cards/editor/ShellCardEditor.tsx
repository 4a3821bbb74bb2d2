// The card overlay as the main window mounts it.

import type { CardEditorProps } from '../../space/shell/views';
import { windowActions } from '../../storage/universes/windowContext';
import { CardOverlay } from './CardOverlay';
import { exportCardAsPdf } from '../pdf';

/** The back's "Save as PDF": failures are told in the window's alert. */
export async function saveCardPdf(cardId: string, alert: (text: string) => void): Promise<void> {
  try {
    const result = await exportCardAsPdf(cardId);
    if (!result.ok) alert(`PDF export failed: ${result.error || 'unknown error'}`);
  } catch (err) {
    console.warn('[Card] PDF export error:', err);
    alert('PDF export failed — check the browser console for details.');
  }
}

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
      onSavePdf={() => saveCardPdf(props.cardId, (text) => windowActions().alert(text))}
    />
  );
}

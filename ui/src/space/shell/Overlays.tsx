// Everything the shell draws over the main view: the card editor, the
// editors, pickers and confirmations other parts supply, and the shell's own
// dialogs. Which of them shows is window state; the operations they run are
// applied to the live store.

import { invalidateSummary } from '../../cards/meta';
import {
  cardPosition,
  cubesOf,
  deleteCard,
  deleteCube,
  deleteGlobe,
  navigateCard,
  neighbourCard,
  onCardClick,
  unplaceCard,
} from '../state/ops';
import type { AppState, Id } from '../state/types';
import { CalendarHelpDialog } from './dialogs/CalendarHelpDialog';
import { KeyboardShortcutsDialog } from './dialogs/KeyboardShortcutsDialog';
import { WhatsNewDialog } from './dialogs/WhatsNewDialog';
import type { HostKind, ShellDialogs } from './uiState';
import type { ApplyOp, ShellViews } from './views';

/** The opened card, when it is still on a globe, a cube or in the tray. */
export function shownCard(state: AppState): Id | null {
  const id = state.openedCardId;
  if (id === null) return null;
  if (state.orphanCardIds.includes(id)) return id;
  const held = [...state.globes, ...cubesOf(state)].some((h) => h.cardIds.includes(id));
  return held ? id : null;
}

export interface OverlaysProps {
  views: ShellViews;
  state: AppState;
  dialogs: ShellDialogs;
  /** The card just made by "new card": its editor focuses the title. */
  justCreatedCard: Id | null;
  onApply: ApplyOp;
  onCloseCard(): void;
  onDialogs(patch: Partial<ShellDialogs>): void;
  /** Hands the open card to a drafting window. */
  onDraftCard?: (cardId: Id) => void;
  onFocusHost?: (kind: HostKind, id: Id) => void;
}

export function Overlays({ views, state, dialogs: d, justCreatedCard, onApply, onCloseCard, onDialogs, onDraftCard, onFocusHost }: OverlaysProps) {
  const { cardEditor: CardEditor, iconEditor: IconEditor, deleteConfirm: DeleteConfirm } = views;
  const { elementsPicker: ElementsPicker, linePicker: LinePicker, alertTray: AlertTray, alertPopover: AlertPopover } = views;
  const card = shownCard(state);

  // The editor moves on (or away): the card it leaves is drawn afresh from its record.
  const leaving = (cardId: Id, op: (s: AppState) => AppState) => () => {
    invalidateSummary(cardId);
    onApply(op);
  };
  const step = (cardId: Id, by: -1 | 1) =>
    neighbourCard(state, cardId, by) === null ? undefined : leaving(cardId, (s) => navigateCard(s, cardId, by));

  return (
    <>
      {card !== null && CardEditor && (
        <CardEditor
          key={card}
          cardId={card}
          isOrphan={state.orphanCardIds.includes(card)}
          justCreated={justCreatedCard === card}
          position={cardPosition(state, card)}
          onClose={onCloseCard}
          onDelete={leaving(card, (s) => ({ ...deleteCard(s, card), openedCardId: null }))}
          onPlaceOnGlobe={onCloseCard}
          onMoveToDifferentGlobe={leaving(card, (s) => ({ ...unplaceCard(s, card), openedCardId: null }))}
          onPrev={step(card, -1)}
          onNext={step(card, 1)}
          onDraftInNewWindow={onDraftCard ? () => onDraftCard(card) : undefined}
        />
      )}
      {d.iconEditor !== null && IconEditor && (
        <IconEditor
          iconId={d.iconEditor === 'new' ? null : d.iconEditor}
          state={state}
          onApply={onApply}
          onClose={() => onDialogs({ iconEditor: null })}
        />
      )}
      {(d.globeDelete !== null || d.cubeDelete !== null) && DeleteConfirm && (
        <DeleteConfirm
          kind={d.globeDelete !== null ? 'globe' : 'cube'}
          id={(d.globeDelete ?? d.cubeDelete) as Id}
          state={state}
          onConfirm={(deleteCards) => {
            const { globeDelete, cubeDelete } = d;
            if (globeDelete !== null) onApply((s) => deleteGlobe(s, globeDelete, deleteCards));
            else if (cubeDelete !== null) onApply((s) => deleteCube(s, cubeDelete, deleteCards));
            onDialogs({ globeDelete: null, cubeDelete: null });
          }}
          onCancel={() => onDialogs({ globeDelete: null, cubeDelete: null })}
        />
      )}
      {d.elementsPicker && ElementsPicker && (
        <ElementsPicker state={state} onApply={onApply} onClose={() => onDialogs({ elementsPicker: false })} />
      )}
      {d.linePicker && LinePicker && <LinePicker state={state} onApply={onApply} onClose={() => onDialogs({ linePicker: false })} />}
      {d.alertTray && AlertTray && (
        <AlertTray
          state={state}
          onClose={() => onDialogs({ alertTray: false })}
          onOpenCard={(cardId) => onApply((s) => onCardClick(s, cardId))}
          onFocusHost={onFocusHost}
        />
      )}
      {d.alertPopover && AlertPopover && (
        <AlertPopover popover={d.alertPopover} state={state} onClose={() => onDialogs({ alertPopover: null })} onFocusHost={onFocusHost} />
      )}
      {d.whatsNew && <WhatsNewDialog onClose={() => onDialogs({ whatsNew: false })} />}
      {d.shortcuts && <KeyboardShortcutsDialog onClose={() => onDialogs({ shortcuts: false })} />}
      {d.calendarHelp && <CalendarHelpDialog onClose={() => onDialogs({ calendarHelp: false })} />}
    </>
  );
}

// The PRESENT control as the main window mounts it for a focused globe or cube.

import { useCallback } from 'react';
import { cubesOf, findById, onCubePresentHeadlineChange, onPresentHeadlineChange } from '../space/state/ops';
import type { AppState, Id, PresentHeadline } from '../space/state/types';
import type { ApplyOp } from '../space/shell/views';
import { presentGlobe } from './launch';
import { PresentButton, type PresentKind } from './PresentButton';

export interface PresentSlotProps {
  kind: PresentKind;
  id: Id;
  state: AppState;
  onApply: ApplyOp;
}

export function hostOf(state: AppState, kind: PresentKind, id: Id) {
  return kind === 'globe' ? findById(state.globes, id) : findById(cubesOf(state), id);
}

export function ShellPresent({ kind, id, state, onApply }: PresentSlotProps) {
  const host = hostOf(state, kind, id);
  const title = host?.title ?? '';
  const cardIds = host?.cardIds;
  const onHeadlineChange = useCallback(
    (h: PresentHeadline) =>
      onApply((s) => (kind === 'globe' ? onPresentHeadlineChange(s, id, h) : onCubePresentHeadlineChange(s, id, h))),
    [onApply, kind, id],
  );
  const onPresent = useCallback(
    (h: PresentHeadline) => presentGlobe(title, cardIds ?? [], h.text, h.color),
    [title, cardIds],
  );
  if (!host) return null;
  return (
    <PresentButton
      kind={kind}
      cardCount={host.cardIds.length}
      headline={host.presentHeadline}
      onHeadlineChange={onHeadlineChange}
      onPresent={onPresent}
    />
  );
}

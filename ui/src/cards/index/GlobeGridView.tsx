// The card index as the main window mounts it in its "Globe Grid" place.

import { useCallback } from 'react';
import { MODE_ATTRIBUTE } from '../../storage/boot/windowKind';
import { exportCubeAsPdf, exportGlobeAsPdf } from '../pdf';
import { presentGlobe } from '../../presenter/launch';
import { CompactPresentButton } from '../../presenter/PresentButton';
import type { GlobeGridProps } from '../../space/shell/views';
import type { ThemeMode } from '../../space/state/colours';
import { cubesOf, onPlaceCardOnCube, onPlaceCardOnGlobe } from '../../space/state/ops';
import type { Id } from '../../space/state/types';
import { CardIndexView, type CardIndexViewProps, type PdfResult } from './CardIndexView';
import type { RowKind } from './rows';
import type { IndexRow } from './rows';

const alertUser = { alert: (text: string) => window.alert(text) };

function themeMode(): ThemeMode {
  return document.documentElement.getAttribute(MODE_ATTRIBUTE) === 'paper' ? 'paper' : 'space';
}

/** A row's globe or cube as one PDF, through the host's save dialog or a download. */
const saveRowAsPdf = (kind: RowKind, id: Id): Promise<PdfResult> =>
  kind === 'globe' ? exportGlobeAsPdf(id) : exportCubeAsPdf(id);

export function GlobeGridView(p: GlobeGridProps & Pick<CardIndexViewProps, 'onSaveAsPdf'>) {
  const { onApply, onFocusHost, onRequestDelete } = p;
  const renderPresent = useCallback(
    (row: IndexRow) => (
      <CompactPresentButton
        cardCount={row.cardIds.length}
        onPresent={() => {
          const h = row.host.presentHeadline;
          return presentGlobe(row.title, row.cardIds, h?.text ?? '', h?.color ?? 'white');
        }}
      />
    ),
    [],
  );
  return (
    <CardIndexView
      globes={p.state.globes}
      cubes={cubesOf(p.state)}
      mode={themeMode()}
      onCardClick={p.onOpenCard}
      onGlobeClick={(id) => onFocusHost('globe', id)}
      onCubeClick={(id) => onFocusHost('cube', id)}
      onMoveCard={(cardId: Id, globeId: Id, index: number) =>
        onApply((s) => onPlaceCardOnGlobe(s, cardId, globeId, index, alertUser).state)
      }
      onMoveCardToCube={(cardId: Id, cubeId: Id) => onApply((s) => onPlaceCardOnCube(s, cardId, cubeId).state)}
      onRequestDeleteGlobe={(id) => onRequestDelete('globe', id)}
      onRequestDeleteCube={(id) => onRequestDelete('cube', id)}
      renderPresent={renderPresent}
      onSaveAsPdf={p.onSaveAsPdf ?? saveRowAsPdf}
    />
  );
}

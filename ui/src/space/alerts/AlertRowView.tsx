// One due alert or highlight: its mark, a thumbnail, the card and its host,
// and the two actions.

import { get } from '../../cards/meta';
import { drawingUrl, excerpt, useCardSummary } from '../items/cardSummaries';
import type { AlertRow } from './due';

export interface AlertRowViewProps {
  row: AlertRow;
  onGoThere(): void;
  onAlertOff(): void;
}

function storedHeadline(cardId: string): string {
  try {
    const h = get(cardId)?.headline;
    return typeof h === 'string' ? h.trim() : '';
  } catch {
    return '';
  }
}

export function AlertRowView({ row, onGoThere, onAlertOff }: AlertRowViewProps) {
  const s = useCardSummary(row.cardId);
  const title = s.headline.trim() || storedHeadline(row.cardId) || 'Untitled card';
  const image = drawingUrl(s);
  return (
    <li className="lum-alert-row" data-card={row.cardId} data-kind={row.kind}>
      <span className={`lum-alert-row__dot lum-alert-row__dot--${row.kind}`} title={row.kind === 'alert' ? 'Alert' : 'Highlight'} />
      <span className="lum-alert-row__thumb" aria-hidden="true">
        {image ? <img src={image} alt="" draggable={false} /> : <span>{excerpt(s.textPlain || title, 40)}</span>}
      </span>
      <span className="lum-alert-row__words">
        <span className="lum-alert-row__title">{title}</span>
        <span className="lum-alert-row__host">
          {row.hostKind === 'globe' ? '◍' : '▣'} {row.hostTitle || (row.hostKind === 'globe' ? 'Globe' : 'Cube')}
        </span>
      </span>
      <span className="lum-alert-row__actions">
        <button type="button" onClick={onGoThere}>
          Go there
        </button>
        <button type="button" onClick={onAlertOff}>
          Alert Off
        </button>
      </span>
    </li>
  );
}

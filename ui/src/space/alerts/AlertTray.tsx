// The alert tray ("Alerts and highlights") that the dock's counter toggles.

import { useRef } from 'react';
import { formatShortcuts } from '../../host/platform';
import type { AlertTrayProps } from '../shell/views';
import { AlertRowView } from './AlertRowView';
import { silenceAll, turnOffCard, useAlerts } from './store';
import { useDismiss } from './useDismiss';
import './alerts.css';

export const COUNTER_SELECTOR = '[data-alert-counter]';

export function AlertTray({ state, onClose, onFocusHost }: AlertTrayProps) {
  const rows = useAlerts(state).rows();
  const panel = useRef<HTMLDivElement>(null);
  useDismiss(panel, onClose, COUNTER_SELECTOR);
  return (
    <div ref={panel} className="lum-alert-panel lum-alert-tray" role="dialog" aria-label="Alerts and highlights">
      <div className="lum-alert-panel__head">Alerts and highlights</div>
      {rows.length === 0 ? (
        <p className="lum-alert-panel__clear">All clear.</p>
      ) : (
        <ul className="lum-alert-panel__rows">
          {rows.map((row) => (
            <AlertRowView
              key={`${row.hostKind}:${row.hostId}:${row.cardId}`}
              row={row}
              onGoThere={() => {
                onClose();
                onFocusHost?.(row.hostKind, row.hostId);
              }}
              onAlertOff={() => turnOffCard(row.cardId)}
            />
          ))}
        </ul>
      )}
      <div className="lum-alert-panel__foot">
        <button
          type="button"
          title={formatShortcuts('Clear every alert and highlight that is due right now (⌘8)')}
          onClick={() => silenceAll(state)}
        >
          Turn off all alerts
        </button>
      </div>
    </div>
  );
}

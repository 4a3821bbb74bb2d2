// The popover of one globe's or cube's due rows, opened by pressing the host.

import { useEffect, useRef } from 'react';
import type { AlertPopoverProps } from '../shell/views';
import { AlertRowView } from './AlertRowView';
import { popoverPlace, POPOVER } from './due';
import { turnOffCard, useAlerts } from './store';
import { useDismiss } from './useDismiss';
import './alerts.css';

export function AlertPopover({ popover, state, onClose, onFocusHost }: AlertPopoverProps) {
  const all = useAlerts(state).rows();
  const rows = all.filter((r) => r.hostKind === popover.hostKind && r.hostId === popover.hostId);
  const panel = useRef<HTMLDivElement>(null);
  useDismiss(panel, onClose);
  useEffect(() => {
    if (rows.length === 0) onClose();
  }, [rows.length, onClose]);
  if (rows.length === 0) return null;
  const { left, top } = popoverPlace(popover.x, popover.y, rows.length, window.innerWidth, window.innerHeight);
  return (
    <div ref={panel} className="lum-alert-panel lum-alert-popover" role="dialog" aria-label="Alerts on this object" style={{ left, top, width: POPOVER.width - 12 }}>
      <ul className="lum-alert-panel__rows">
        {rows.map((row) => (
          <AlertRowView
            key={row.cardId}
            row={row}
            onGoThere={() => {
              onClose();
              onFocusHost?.(row.hostKind, row.hostId);
            }}
            onAlertOff={() => turnOffCard(row.cardId)}
          />
        ))}
      </ul>
    </div>
  );
}

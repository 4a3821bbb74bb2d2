// What the dock shows beside its "globe +" button: the alert counter, and
// room for further chips (timer chips join `dockParts`).

import type { ComponentType } from 'react';
import type { DockProps } from '../shell/views';
import { countLabel } from './due';
import { useAlerts } from './store';
import './alerts.css';

export function AlertCounter({ state, onOpenAlertTray }: DockProps) {
  const { counts } = useAlerts(state);
  if (counts.alert === 0 && counts.highlight === 0) return null;
  return (
    <button type="button" className="lum-alert-counter" data-alert-counter title="Show the alerts & highlights that are due" onClick={onOpenAlertTray}>
      {counts.alert > 0 && (
        <span className="lum-alert-counter__chip">
          <span className="lum-alert-counter__dot lum-alert-counter__dot--alert" />
          {countLabel(counts.alert, 'alert')}
        </span>
      )}
      {counts.highlight > 0 && (
        <span className="lum-alert-counter__chip">
          <span className="lum-alert-counter__dot lum-alert-counter__dot--highlight" />
          {countLabel(counts.highlight, 'highlight')}
        </span>
      )}
    </button>
  );
}

export const dockParts: ComponentType<DockProps>[] = [AlertCounter];

export function Dock(props: DockProps) {
  return (
    <div className="lum-dock-chips">
      {dockParts.map((Part, i) => (
        <Part key={i} {...props} />
      ))}
    </div>
  );
}

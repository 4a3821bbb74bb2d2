// What the dock shows beside its "globe +" button: the alert counter and
// the "done" chips of timers in other universes.

import type { ComponentType } from 'react';
import type { DockProps } from '../shell/views';
import { countLabel } from './due';
import { useAlerts } from './store';
import { TimerChips } from './timers/TimerChips';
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

function DoneTimers({ timerChips, onOpenUniverse, onDismissTimer }: DockProps) {
  if (!timerChips || timerChips.length === 0 || !onOpenUniverse || !onDismissTimer) return null;
  return <TimerChips chips={timerChips} onOpenUniverse={onOpenUniverse} onDismiss={onDismissTimer} />;
}

export const dockParts: ComponentType<DockProps>[] = [AlertCounter, DoneTimers];

export function Dock(props: DockProps) {
  return (
    <div className="lum-dock-chips">
      {dockParts.map((Part, i) => (
        <Part key={i} {...props} />
      ))}
    </div>
  );
}

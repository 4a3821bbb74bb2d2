// The dock at the bottom of the window: the "globe +" button that the empty
// canvas points at, then whatever the dock view of other parts shows.

import type { ReactNode } from 'react';
import { formatShortcuts } from '../../host/platform';

export interface DockBarProps {
  onCreateGlobe(): void;
  children?: ReactNode;
}

export function DockBar({ onCreateGlobe, children }: DockBarProps) {
  return (
    <div className="lum-dock">
      <button
        type="button"
        className="lum-dock-globe"
        aria-label="globe +"
        title={formatShortcuts('New globe (⌘G)')}
        onClick={onCreateGlobe}
      >
        <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true">
          <circle cx="12" cy="12" r="8.5" fill="none" stroke="currentColor" strokeWidth="1.6" />
          <ellipse cx="12" cy="12" rx="3.6" ry="8.5" fill="none" stroke="currentColor" strokeWidth="1.2" />
          <path d="M3.5 12h17" stroke="currentColor" strokeWidth="1.2" />
        </svg>
        <span className="lum-dock-plus" aria-hidden="true">+</span>
      </button>
      {children}
    </div>
  );
}

// The update banner at the top of the main window, or the update toast when
// no banner is shown. Inside the host only.

import { useEffect, useState, useSyncExternalStore, type CSSProperties } from 'react';

import { hostUpdates, type UpdateService } from '../../host/updates';
import type { ViewMode } from '../../storage/keys';
import { bannerShown, createUpdateController, UPDATE_TEXTS } from './updateBannerState';

export interface UpdateBannerProps {
  /** Runs just before the restart: the flush of the active universe. */
  onBeforeRelaunch: () => unknown;
  mode?: ViewMode;
  service?: UpdateService;
}

const LOOKS = {
  space: { background: '#1c1f26', border: '#2e323c', text: '#eceef2', buttonText: '#eceef2', buttonBorder: '#3a3f4a' },
  paper: { background: '#ffffff', border: '#d6d9de', text: '#000000', buttonText: '#15171c', buttonBorder: 'rgba(0,0,0,0.25)' },
} as const;

const ACCENT = '#6fa6c9';

export function UpdateBanner({ onBeforeRelaunch, mode = 'space', service = hostUpdates }: UpdateBannerProps) {
  const [controller] = useState(() => createUpdateController(service));
  const state = useSyncExternalStore(controller.subscribe, controller.getState);
  useEffect(() => controller.start(), [controller]);

  if (!service.inHost()) return null;
  const look = LOOKS[mode];
  const box: CSSProperties = {
    position: 'fixed',
    top: 64,
    left: '50%',
    transform: 'translateX(-50%)',
    zIndex: 70,
    boxShadow: '0 14px 40px rgba(0,0,0,0.45)',
    fontFamily: 'var(--lum-font-sans, sans-serif)',
    background: look.background,
    border: `1px solid ${look.border}`,
    color: look.text,
  };

  if (bannerShown(state) && state.available) {
    const button = (primary: boolean): CSSProperties => ({
      fontSize: 12.5,
      fontWeight: 600,
      padding: '6px 12px',
      borderRadius: 9,
      border: `1px solid ${primary ? ACCENT : look.buttonBorder}`,
      background: primary ? ACCENT : 'transparent',
      color: primary ? '#0e1014' : look.buttonText,
      opacity: state.busy ? 0.6 : 1,
      cursor: state.busy ? 'default' : 'pointer',
    });
    return (
      <div
        role="status"
        className="lum-update-banner"
        style={{ ...box, display: 'flex', alignItems: 'center', gap: 14, borderRadius: 14, padding: '11px 14px 11px 16px' }}
      >
        <span
          aria-hidden
          style={{ width: 9, height: 9, borderRadius: '50%', background: ACCENT, boxShadow: `0 0 0 4px ${ACCENT}38` }}
        />
        <strong style={{ fontSize: 15.5 }}>{UPDATE_TEXTS.ready}</strong>
        <span style={{ fontSize: 15.5, fontWeight: 600 }}>v{state.available.version}</span>
        <button type="button" style={button(true)} disabled={state.busy} onClick={() => void controller.restartNow(onBeforeRelaunch)}>
          {state.busy ? UPDATE_TEXTS.updating : UPDATE_TEXTS.restartNow}
        </button>
        <button type="button" style={button(false)} disabled={state.busy} onClick={controller.later}>
          {UPDATE_TEXTS.later}
        </button>
      </div>
    );
  }
  if (state.toast) {
    return (
      <div role="status" className="lum-update-toast" style={{ ...box, borderRadius: 12, padding: '10px 16px', fontSize: 15.5, fontWeight: 600, color: mode === 'space' ? '#ffffff' : look.text }}>
        {state.toast}
      </div>
    );
  }
  return null;
}

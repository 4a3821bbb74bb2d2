// The universe status pill: mode chip, universe name and save status. The
// age in "✓ Saved 12s ago" advances with a tick the header provides.

import { saveStatusText, type SaveStatus } from '../../../storage/saveStatus';
import type { ViewMode } from '../../../storage/keys';

export interface StatusPillProps {
  universeName: string | null;
  status: SaveStatus;
  now: number;
  viewMode: ViewMode;
  /** Outside the host, storage the browser may clear. */
  atRisk: boolean;
  onClick(): void;
}

const AT_RISK_TEXT =
  'This browser may clear stored data: it has not promised to keep it. Save your universes as .verse files (Index → ⋯) to keep a copy.';

export function StatusPill({ universeName, status, now, viewMode, atRisk, onClick }: StatusPillProps) {
  const text = saveStatusText(status, now);
  return (
    <button
      type="button"
      className="lum-pill"
      data-tour-anchor="pill"
      data-status={status.kind}
      data-at-risk={atRisk || undefined}
      title="Your universes — open the Index"
      onClick={onClick}
    >
      <span className="lum-pill-chip" data-chip-mode={viewMode} aria-hidden="true" />
      <span className="lum-pill-name">{universeName || 'Untitled'}</span>
      {text !== '' && <span className="lum-pill-status">{text}</span>}
      {atRisk && (
        <span className="lum-pill-risk" role="img" aria-label={AT_RISK_TEXT} title={AT_RISK_TEXT}>
          !
        </span>
      )}
    </button>
  );
}

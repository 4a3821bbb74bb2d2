// Connecting, refreshing and disconnecting the calendar feed from a grid.

import { useRef, useState } from 'react';
import type { CalendarFeedState } from '../../../calendar/store';
import { EVENT_OPEN_LINK_CALENDAR } from '../../../storage/keys';
import { useDismiss } from '../../alerts/useDismiss';

export const FEED_PLACEHOLDER = 'https://calendar.example.com/private/basic.ics';

export interface FeedActions {
  connect(url: string): Promise<void>;
  disconnect(): Promise<void>;
  refresh(force: boolean): Promise<void>;
}

export interface FeedDialogProps {
  feed: CalendarFeedState;
  actions: FeedActions;
  inHost: boolean;
  /** "month" or "week" on an undated grid that would show events once dated. */
  undatedHint: 'month' | 'week' | null;
  onConnected(): void;
  onClose(): void;
}

const hm = (ms: number): string => new Date(ms).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
const message = (err: unknown): string => (err instanceof Error ? err.message : String(err));

export function FeedDialog({ feed, actions, inHost, undatedHint, onConnected, onClose }: FeedDialogProps) {
  const ref = useRef<HTMLDivElement>(null);
  useDismiss(ref, onClose, '[data-feed-button]');
  const [url, setUrl] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const connect = (): void => {
    const trimmed = url.trim();
    if (busy || trimmed === '') return;
    setBusy(true);
    setError(null);
    actions.connect(trimmed).then(
      () => {
        setBusy(false);
        setUrl('');
        onConnected();
        onClose();
      },
      (err: unknown) => {
        setBusy(false);
        setError(message(err));
      },
    );
  };
  const disconnect = (): void => {
    setBusy(true);
    void actions.disconnect().finally(() => setBusy(false));
  };

  return (
    <div ref={ref} className="lum-cal-dialog lum-cal-feed" role="dialog" aria-label="Calendar feed" data-feed-dialog onPointerDown={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
      {feed.connected === true ? (
        <>
          <div>Live calendar connected</div>
          {feed.fetchedAt !== null && <div className="lum-cal-hint">Updated {hm(feed.fetchedAt)}</div>}
          {undatedHint && (
            <div className="lum-cal-hint">
              Use “+ Add Dates” to pick a {undatedHint} — events appear on dated grids.
            </div>
          )}
          <div className="lum-cal-dialog__actions">
            <button type="button" className="lum-chip" disabled={busy} onClick={disconnect}>
              Disconnect
            </button>
            <button type="button" className="lum-chip" disabled={feed.refreshing} onClick={() => void actions.refresh(true).catch(() => {})}>
              {feed.refreshing ? 'Refreshing…' : 'Refresh now'}
            </button>
          </div>
          {feed.error && <div className="lum-cal-error">{feed.error}</div>}
        </>
      ) : (
        <>
          <div>
            To learn how to link your Google, iCloud or Outlook calendars,{' '}
            <a
              href="#"
              onClick={(e) => {
                e.preventDefault();
                window.dispatchEvent(new Event(EVENT_OPEN_LINK_CALENDAR));
              }}
            >
              click here
            </a>
            .
          </div>
          {!inHost && <div className="lum-cal-hint">Connecting a live calendar works in the desktop app.</div>}
          <input
            type="url"
            value={url}
            placeholder={FEED_PLACEHOLDER}
            aria-label="Calendar feed address"
            onChange={(e) => setUrl(e.currentTarget.value)}
            onKeyDown={(e) => {
              e.stopPropagation();
              if (e.key === 'Enter') connect();
            }}
          />
          <div className="lum-cal-dialog__actions">
            <button type="button" className="lum-chip" disabled={busy || url.trim() === ''} onClick={connect}>
              {busy ? 'Connecting…' : 'Connect'}
            </button>
          </div>
          {error && <div className="lum-cal-error">{error}</div>}
        </>
      )}
    </div>
  );
}

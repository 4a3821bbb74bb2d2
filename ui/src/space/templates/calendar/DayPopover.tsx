// The events of one day, opened from a chip, block, marker or pill.

import { useRef } from 'react';
import type { CalendarEventRecord } from '../../../calendar/record';
import { useDismiss } from '../../alerts/useDismiss';
import { localMidnight } from '../../../calendar/record';
import type { LocalDate } from './dates';

const time = (ms: number): string => new Date(ms).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });

export function eventTime(e: CalendarEventRecord): string {
  if (e.allDay) return 'All day';
  const start = time(e.startTs);
  return e.endTs !== null && e.endTs !== e.startTs ? `${start} – ${time(e.endTs)}` : start;
}

export function dayHeading(d: LocalDate): string {
  return new Date(localMidnight(d.year, d.month + 1, d.day)).toLocaleDateString(undefined, { weekday: 'long', month: 'long', day: 'numeric' });
}

export function DayPopover({ day, events, onClose }: { day: LocalDate; events: readonly CalendarEventRecord[]; onClose(): void }) {
  const ref = useRef<HTMLDivElement>(null);
  useDismiss(ref, onClose, '[data-cal-opens-day]');
  return (
    <div ref={ref} className="lum-cal-popover" role="dialog" aria-label={dayHeading(day)} data-day-popover onPointerDown={(e) => e.stopPropagation()}>
      <div className="lum-cal-popover__head">
        <strong>{dayHeading(day)}</strong>
        <button type="button" className="lum-cal-popover__close" title="Close" aria-label="Close event details" onClick={onClose}>
          ×
        </button>
      </div>
      {events.map((e) => (
        <div key={e.id} className="lum-cal-popover__row" data-popover-event>
          <span className="lum-cal-dot" style={e.color ? { background: e.color } : undefined} />
          <span className="lum-cal-popover__title">{e.title}</span>
          <span className="lum-cal-popover__time">{eventTime(e)}</span>
        </div>
      ))}
    </div>
  );
}

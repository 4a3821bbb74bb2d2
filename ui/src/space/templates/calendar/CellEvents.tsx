// The event chips of one month or week cell.

import type { CalendarEventRecord } from '../../../calendar/record';
import { cellChips, chipText, moreTitle } from './layout';

export function CellEvents({ events, capacity, scale, onOpen }: { events: readonly CalendarEventRecord[]; capacity: number; scale: number; onOpen(): void }) {
  const { shown, more } = cellChips(events, capacity);
  const open = (e: React.MouseEvent) => {
    e.stopPropagation();
    onOpen();
  };
  return (
    <div className="lum-cal-chips" style={{ fontSize: 10 * scale }}>
      {shown.map((e) => (
        <button type="button" key={e.id} className="lum-cal-chip" data-cal-opens-day data-event-chip title={chipText(e)} onPointerDown={(ev) => ev.stopPropagation()} onClick={open}>
          <span className="lum-cal-dot" style={e.color ? { background: e.color } : undefined} />
          {chipText(e)}
        </button>
      ))}
      {more > 0 && (
        <button type="button" className="lum-cal-chip is-more" data-cal-opens-day data-more-chip title={moreTitle(more)} onPointerDown={(ev) => ev.stopPropagation()} onClick={open}>
          +{more}
        </button>
      )}
    </div>
  );
}

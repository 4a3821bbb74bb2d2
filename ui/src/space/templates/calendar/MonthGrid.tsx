// "calendar-grid": a month, Monday first.

import type { PointerEvent as ReactPointerEvent } from 'react';
import type { CalendarEventRecord } from '../../../calendar/record';
import { CellEvents } from './CellEvents';
import { cellDay, DAY_HEADS, keyOf, MONTH_NAMES, monthLayout, sameDate, type LocalDate } from './dates';
import { chipCapacity, monthScale } from './layout';

export interface MonthGridProps {
  w: number;
  h: number;
  /** null: a blank 7 × 5 grid. */
  month: { month: number; year: number } | null;
  today: LocalDate;
  eventsByDay: ReadonlyMap<string, readonly CalendarEventRecord[]> | null;
  onPress(e: ReactPointerEvent): void;
  onOpenDay(day: LocalDate): void;
}

export function MonthGrid({ w, h, month, today, eventsByDay, onPress, onOpenDay }: MonthGridProps) {
  const s = monthScale(w, h);
  const layout = month ? monthLayout(month.month, month.year) : null;
  const rows = layout?.rows ?? 5;
  const capacity = chipCapacity(h, rows, s, 1);
  return (
    <div className="lum-cal lum-cal-month" data-month-rows={rows}>
      {layout && (
        <div className="lum-cal-label" style={{ fontSize: 15 * s, top: -24 * s }} data-cal-label>
          {MONTH_NAMES[layout.month]} {layout.year}
        </div>
      )}
      <div className="lum-cal-heads" style={{ height: 30 * s, fontSize: 11 * s }} onPointerDown={onPress}>
        {DAY_HEADS.map((d) => (
          <div key={d}>{d}</div>
        ))}
      </div>
      <div className="lum-cal-cells" style={{ gridTemplateRows: `repeat(${rows}, 1fr)`, top: 30 * s }}>
        {Array.from({ length: rows * 7 }, (_, i) => {
          const day = layout ? cellDay(layout, i) : null;
          const date = layout && day !== null ? { year: layout.year, month: layout.month, day } : null;
          const events = date && eventsByDay ? eventsByDay.get(keyOf(date)) ?? [] : [];
          return (
            <div key={i} className="lum-cal-cell" data-cell={date ? keyOf(date) : undefined}>
              {date && (
                <span className={`lum-cal-num${sameDate(date, today) ? ' is-today' : ''}`} style={{ fontSize: 11 * s }}>
                  {day}
                </span>
              )}
              {date && events.length > 0 && <CellEvents events={events} capacity={capacity} scale={s} onOpen={() => onOpenDay(date)} />}
            </div>
          );
        })}
      </div>
    </div>
  );
}

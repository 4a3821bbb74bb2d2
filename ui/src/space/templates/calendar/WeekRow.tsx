// "week-strip": one row of seven days.

import type { PointerEvent as ReactPointerEvent } from 'react';
import type { CalendarEventRecord } from '../../../calendar/record';
import { CellEvents } from './CellEvents';
import { DAY_HEADS, keyOf, sameDate, weekLabel, type LocalDate } from './dates';
import { chipCapacity } from './layout';

const CHIP_SCALE = 1.5;

export interface WeekRowProps {
  h: number;
  days: readonly LocalDate[] | null;
  today: LocalDate;
  eventsByDay: ReadonlyMap<string, readonly CalendarEventRecord[]> | null;
  onPress(e: ReactPointerEvent): void;
  onOpenDay(day: LocalDate): void;
}

export function WeekRow({ h, days, today, eventsByDay, onPress, onOpenDay }: WeekRowProps) {
  const capacity = chipCapacity(h, 1, 1, CHIP_SCALE);
  return (
    <div className="lum-cal lum-cal-week">
      {days && (
        <div className="lum-cal-label" style={{ fontSize: 15, top: -24 }} data-cal-label>
          {weekLabel(days)}
        </div>
      )}
      <div className="lum-cal-heads" style={{ height: 30, fontSize: 11 }} onPointerDown={onPress}>
        {DAY_HEADS.map((d) => (
          <div key={d}>{d}</div>
        ))}
      </div>
      <div className="lum-cal-cells" style={{ gridTemplateRows: '1fr', top: 30 }}>
        {Array.from({ length: 7 }, (_, i) => {
          const date = days ? days[i] : null;
          const events = date && eventsByDay ? eventsByDay.get(keyOf(date)) ?? [] : [];
          return (
            <div key={i} className="lum-cal-cell" data-cell={date ? keyOf(date) : undefined}>
              {date && <span className={`lum-cal-num${sameDate(date, today) ? ' is-today' : ''}`}>{date.day}</span>}
              {date && events.length > 0 && <CellEvents events={events} capacity={capacity} scale={CHIP_SCALE} onOpen={() => onOpenDay(date)} />}
            </div>
          );
        })}
      </div>
    </div>
  );
}

// "day-x-day": a week of hour columns with a Today box sliding through it.

import { useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { CalendarEventRecord } from '../../../calendar/record';
import { localMidnight } from '../../../calendar/record';
import { DAY_HEADS, keyOf, sameDate, type LocalDate } from './dates';
import { BANDS, chipText, clamp, dayXDayFrame, moreTitle, placeDay, sliderDay, todayWidth } from './layout';
import { TodayBox, useStageDrag } from './TodayBox';

const HEAD = 36;
const pct = (f: number) => `${(f * 100).toFixed(3)}%`;

export interface DayXDayProps {
  w: number;
  h: number;
  days: readonly LocalDate[];
  today: LocalDate;
  eventsByDay: ReadonlyMap<string, readonly CalendarEventRecord[]> | null;
  onPress(e: ReactPointerEvent): void;
  onOpenDay(day: LocalDate): void;
}

const startSlider = (days: readonly LocalDate[], today: LocalDate): number => Math.max(0, days.findIndex((d) => sameDate(d, today)));

export function DayXDay({ w, h, days, today, eventsByDay, onPress, onOpenDay }: DayXDayProps) {
  const [b, setB] = useState(130);
  const week = keyOf(days[0]);
  const [k, setK] = useState(() => startSlider(days, today));
  // A new week (the advance, new dates) puts the slider back.
  const [shownWeek, setShownWeek] = useState(week);
  if (shownWeek !== week) {
    setShownWeek(week);
    setK(startSlider(days, today));
  }
  const width = clamp(b, 80, Math.max(80, w - 24));
  const frame = dayXDayFrame(w, width, k);
  const slide = useStageDrag((dx, start) => setK(sliderDay(start, dx, frame.column)));
  const grip = useStageDrag((dx, start) => setB(todayWidth(start, dx, w)));

  const shown = days.slice(k).map((d, i) => ({ d, index: k + i }));
  return (
    <div className="lum-dxd" style={{ left: w - frame.width, width: frame.width, height: h }} data-dxd-slider={k}>
      <div className="lum-dxd__heads" style={{ height: HEAD }} onPointerDown={onPress}>
        <div style={{ width }} />
        {shown.map(({ d, index }) => (
          <div key={index} className={`lum-dxd__head${sameDate(d, today) ? ' is-today' : ''}`} style={{ width: frame.column }}>
            {DAY_HEADS[index]} <b>{d.day}</b>
          </div>
        ))}
      </div>
      <div className="lum-dxd__body" style={{ top: HEAD }}>
        <TodayBox width={width} slider={k} onSlider={slide(k)} onWidth={grip(b)} />
        <div className="lum-dxd__days" style={{ left: width }}>
          {BANDS.map((hour) => (
            <div key={hour} className="lum-dxd__band" style={{ top: pct((hour - 6) / 16) }} />
          ))}
          {shown.map(({ d, index }, i) => (
            <DayColumn key={index} day={d} left={i * frame.column} width={frame.column} events={eventsByDay?.get(keyOf(d)) ?? null} onOpen={() => onOpenDay(d)} />
          ))}
        </div>
      </div>
    </div>
  );
}

function DayColumn({ day, left, width, events, onOpen }: { day: LocalDate; left: number; width: number; events: readonly CalendarEventRecord[] | null; onOpen(): void }) {
  if (!events || events.length === 0) return <div className="lum-dxd__col" style={{ left, width }} />;
  const p = placeDay(events, localMidnight(day.year, day.month + 1, day.day));
  const open = (e: React.MouseEvent) => {
    e.stopPropagation();
    onOpen();
  };
  const opener = { 'data-cal-opens-day': true, onPointerDown: (e: ReactPointerEvent) => e.stopPropagation(), onClick: open };
  return (
    <div className="lum-dxd__col" style={{ left, width }} data-dxd-day={keyOf(day)}>
      <div className="lum-dxd__pills">
        {p.pills.map((e) => (
          <button type="button" key={e.id} className="lum-dxd__pill" title={e.title} {...opener}>
            {e.title}
          </button>
        ))}
        {p.morePills > 0 && (
          <button type="button" className="lum-dxd__pill" title={moreTitle(p.morePills, 'all-day events')} {...opener}>
            +{p.morePills}
          </button>
        )}
      </div>
      {p.before.map((e, i) => (
        <button type="button" key={e.id} className="lum-dxd__marker is-before" style={{ left: 4 + i * 10 }} title={`${chipText(e)} — before 6am`} {...opener}>
          ▲
        </button>
      ))}
      {p.after.map((e, i) => (
        <button type="button" key={e.id} className="lum-dxd__marker is-after" style={{ left: 4 + i * 10 }} title={`${chipText(e)} — after 10pm`} {...opener}>
          ▼
        </button>
      ))}
      {p.blocks.map((bl) => (
        <button
          type="button"
          key={bl.event.id}
          className={`lum-dxd__block${bl.overflow ? ' is-overflow' : ''}`}
          data-block-top={bl.top.toFixed(3)}
          style={{
            top: pct(bl.top),
            height: pct(bl.bottom - bl.top),
            left: `calc(${pct(bl.column / bl.columns)} + ${bl.shift}px)`,
            width: pct(1 / bl.columns),
            background: bl.event.color,
          }}
          title={chipText(bl.event)}
          {...opener}
        >
          {chipText(bl.event)}
        </button>
      ))}
    </div>
  );
}

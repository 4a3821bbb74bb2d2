// The three calendar kinds inside the template frame: the grid itself, the
// dates and feed buttons with their dialogs, and the day popover.

import { useState, type PointerEvent as ReactPointerEvent } from 'react';
import { connectCalendarFeed, disconnectCalendarFeed, refreshCalendarFeed, useCalendarFeed } from '../../../calendar/feed';
import type { CalendarFeedState } from '../../../calendar/store';
import { isHost } from '../../../host';
import type { Template } from '../../state/types';
import { currentMonday, keyOf, shownMonth, shownWeek, type LocalDate } from './dates';
import { DatesDialog } from './DatesDialog';
import { DayPopover } from './DayPopover';
import { DayXDay } from './DayXDay';
import { FeedDialog, type FeedActions } from './FeedDialog';
import { MonthGrid } from './MonthGrid';
import { useToday } from './useToday';
import { WeekRow } from './WeekRow';
import './calendar.css';

export interface CalendarTemplateProps {
  t: Template;
  onPress(e: ReactPointerEvent): void;
  onDates(month: number | null, year: number | null): void;
  onWeek(anchor: string | null): void;
  /** Seams for tests; the window's calendar store otherwise. */
  feed?: CalendarFeedState;
  actions?: FeedActions;
  inHost?: boolean;
}

const storeActions: FeedActions = { connect: connectCalendarFeed, disconnect: disconnectCalendarFeed, refresh: refreshCalendarFeed };

type Open = 'dates' | 'feed' | null;

export function CalendarTemplate({ t, onPress, onDates, onWeek, feed: given, actions = storeActions, inHost = isHost() }: CalendarTemplateProps) {
  const live = useCalendarFeed(given === undefined);
  const feed = given ?? live;
  const today = useToday();
  const [open, setOpen] = useState<Open>(null);
  const [day, setDay] = useState<LocalDate | null>(null);
  const connected = feed.connected === true;

  const month = t.kind === 'calendar-grid' ? shownMonth(t, connected, today) : null;
  const week = t.kind !== 'calendar-grid' ? shownWeek(t, connected, today) : null;
  const shown = month?.shown ?? week?.shown ?? 'none';
  const showsDates = t.kind === 'day-x-day' || shown !== 'none';
  const events = connected && showsDates ? feed.eventsByDay : null;
  const openDay = (d: LocalDate): void => {
    if (events) setDay(d);
  };
  const edit = t.kind === 'day-x-day' || shown !== 'none';
  const undatedHint = connected && shown === 'live' && t.kind !== 'day-x-day' ? (t.kind === 'calendar-grid' ? 'month' : 'week') : null;

  return (
    <>
      {t.kind === 'calendar-grid' && month && (
        <MonthGrid w={t.w} h={t.h} month={shown === 'none' ? null : month} today={today} eventsByDay={events} onPress={onPress} onOpenDay={openDay} />
      )}
      {t.kind === 'week-strip' && week && <WeekRow h={t.h} days={week.days} today={today} eventsByDay={events} onPress={onPress} onOpenDay={openDay} />}
      {t.kind === 'day-x-day' && week?.days && (
        <DayXDay w={t.w} h={t.h} days={week.days} today={today} eventsByDay={events} onPress={onPress} onOpenDay={openDay} />
      )}
      <div className="lum-cal-bar" onPointerDown={(e) => e.stopPropagation()}>
        <button
          type="button"
          className="lum-chip"
          data-dates-button
          title={t.kind === 'calendar-grid' ? "Fill this grid with a month's dates" : 'Set which week this shows'}
          onClick={() => setOpen((o) => (o === 'dates' ? null : 'dates'))}
        >
          {edit ? 'Edit Dates' : '+ Add Dates'}
        </button>
        <button
          type="button"
          className="lum-chip"
          data-feed-button
          title={connected ? 'Live calendar connected — click for options' : 'Show your real calendar events on this grid (read-only)'}
          onClick={() => setOpen((o) => (o === 'feed' ? null : 'feed'))}
        >
          {connected ? (
            <>
              <span className="lum-cal-dot is-live" /> Calendar: Live
            </>
          ) : (
            'Connect Calendar'
          )}
        </button>
      </div>
      {open === 'dates' && (
        <DatesDialog t={t} today={today} canRemove={edit} onDates={onDates} onWeek={onWeek} onClose={() => setOpen(null)} />
      )}
      {open === 'feed' && (
        <FeedDialog
          feed={feed}
          actions={actions}
          inHost={inHost}
          undatedHint={undatedHint}
          onConnected={() => {
            if (t.kind === 'day-x-day' && !t.weekAnchor) onWeek(keyOf(currentMonday(today)));
          }}
          onClose={() => setOpen(null)}
        />
      )}
      {day && events && <DayPopover day={day} events={events.get(keyOf(day)) ?? []} onClose={() => setDay(null)} />}
    </>
  );
}

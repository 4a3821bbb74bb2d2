import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CalendarEventRecord } from '../../../calendar/record';
import { INITIAL_STATE, type CalendarFeedState } from '../../../calendar/store';
import { template } from '../../state/ops/fixtures';
import type { Template } from '../../state/types';
import { CalendarTemplate } from './CalendarTemplate';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 18, 10, 0));
});

const ev = (id: string, day: number, h: number, extra: Partial<CalendarEventRecord> = {}): CalendarEventRecord => ({
  id,
  title: `Event ${id}`,
  dayKey: `2026-03-${String(day).padStart(2, '0')}`,
  startTs: new Date(2026, 2, day, h).getTime(),
  endTs: new Date(2026, 2, day, h + 1).getTime(),
  allDay: false,
  timeLabel: `${h}:00`,
  ...extra,
});

function feed(events: CalendarEventRecord[], connected = true): CalendarFeedState {
  const byDay = new Map<string, CalendarEventRecord[]>();
  for (const e of events) byDay.set(e.dayKey, [...(byDay.get(e.dayKey) ?? []), e]);
  return { ...INITIAL_STATE, connected, events, eventsByDay: byDay, fetchedAt: Date.now() };
}

function draw(t: Template, state: CalendarFeedState, actions = { connect: vi.fn(async () => {}), disconnect: vi.fn(async () => {}), refresh: vi.fn(async () => {}) }) {
  const onDates = vi.fn();
  const onWeek = vi.fn();
  render(<CalendarTemplate t={t} feed={state} actions={actions} inHost={false} onPress={() => {}} onDates={onDates} onWeek={onWeek} />);
  return { onDates, onWeek, actions };
}

describe('calendar templates', () => {
  it('a 5-row month grid 620 × 400 shows 1 chip and "+4" for a day with 5 events, and the day popover lists them all', () => {
    const april = (id: string, h: number, extra: Partial<CalendarEventRecord> = {}) => ({ ...ev(id, 15, h, extra), dayKey: '2026-04-15', startTs: new Date(2026, 3, 15, h).getTime(), endTs: new Date(2026, 3, 15, h + 1).getTime() });
    const five = [1, 2, 3, 4, 5].map((i) => april(`e${i}`, 8 + i));
    const two = [april('p', 9), april('q', 10)].map((e) => ({ ...e, dayKey: '2026-04-14' }));
    draw(template('cal', 'calendar-grid', { w: 620, h: 400, month: 3, year: 2026 }), feed([...five, ...two, { ...ev('x', 16, 9, { allDay: true, timeLabel: null }), dayKey: '2026-04-16' }]));
    expect(screen.getByText('April 2026')).toBeTruthy();
    expect(document.querySelector('[data-month-rows]')?.getAttribute('data-month-rows')).toBe('5');
    expect(document.querySelectorAll('[data-cell="2026-04-14"] [data-event-chip]')).toHaveLength(2);
    const cell = document.querySelector('[data-cell="2026-04-15"]') as HTMLElement;
    expect(cell.querySelectorAll('[data-event-chip]')).toHaveLength(1);
    expect(cell.querySelector('[data-more-chip]')?.textContent).toBe('+4');
    expect(cell.querySelector('[data-more-chip]')?.getAttribute('title')).toBe('4 more events');
    fireEvent.click(cell.querySelector('[data-more-chip]') as HTMLElement);
    expect(document.querySelectorAll('[data-popover-event]')).toHaveLength(5);
    fireEvent.click(screen.getByLabelText('Close event details'));
    expect(document.querySelector('[data-day-popover]')).toBeNull();
    const allDay = document.querySelector('[data-cell="2026-04-16"] [data-event-chip]') as HTMLElement;
    expect(allDay.textContent).toBe('Event x');
    fireEvent.click(allDay);
    expect(screen.getByText('All day')).toBeTruthy();
  });

  it('an undated grid without a connection is blank and offers "+ Add Dates"; applying stores month and year', () => {
    const d = draw(template('cal', 'calendar-grid', { w: 620, h: 400 }), feed([], false));
    expect(document.querySelectorAll('.lum-cal-cell').length).toBe(35);
    expect(document.querySelector('[data-cell="2026-03-01"]')).toBeNull();
    fireEvent.click(screen.getByText('+ Add Dates'));
    expect(screen.queryByText('Remove dates')).toBeNull();
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '11' } });
    fireEvent.change(screen.getByRole('spinbutton'), { target: { value: '5000' } });
    fireEvent.click(screen.getByText('Apply'));
    expect(d.onDates).toHaveBeenCalledWith(11, 2999);
  });

  it('a live month grid shows this month with today marked; "Remove dates" clears the stored dates', () => {
    const d = draw(template('cal', 'calendar-grid', { w: 620, h: 400 }), feed([]));
    expect(screen.getByText('March 2026')).toBeTruthy();
    expect(document.querySelector('[data-cell="2026-03-18"] .lum-cal-num')?.classList.contains('is-today')).toBe(true);
    fireEvent.click(screen.getByText('Edit Dates'));
    fireEvent.click(screen.getByText('Remove dates'));
    expect(d.onDates).toHaveBeenCalledWith(null, null);
  });

  it('a week picked on a Wednesday stores the following Monday', () => {
    const d = draw(template('w', 'week-strip', { w: 700, h: 150 }), feed([], false));
    fireEvent.click(screen.getByText('+ Add Dates'));
    fireEvent.change(screen.getByLabelText('Week (pick any day)'), { target: { value: '2026-12-30' } });
    expect(screen.getByText('Starts Mon, Jan 4')).toBeTruthy();
    fireEvent.click(screen.getByText('Apply'));
    expect(d.onWeek).toHaveBeenCalledWith('2027-01-04');
  });

  it('a failed connect shows its message under the field and keeps the dialog open', async () => {
    const actions = { connect: vi.fn(async () => Promise.reject(new Error('That address did not answer.'))), disconnect: vi.fn(), refresh: vi.fn() };
    draw(template('w', 'week-strip', { w: 700, h: 150 }), feed([], false), actions as never);
    fireEvent.click(screen.getByText('Connect Calendar'));
    expect(screen.getByText('Connecting a live calendar works in the desktop app.')).toBeTruthy();
    const connect = screen.getByText('Connect') as HTMLButtonElement;
    expect(connect.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Calendar feed address'), { target: { value: '  https://a.example/x.ics ' } });
    fireEvent.keyDown(screen.getByLabelText('Calendar feed address'), { key: 'Enter' });
    expect(actions.connect).toHaveBeenCalledWith('https://a.example/x.ics');
    expect(await screen.findByText('That address did not answer.')).toBeTruthy();
  });

  it('connecting a day-x-day without an anchor anchors it on this week', async () => {
    const d = draw(template('d', 'day-x-day', { w: 900, h: 540 }), feed([], false));
    fireEvent.click(screen.getByText('Connect Calendar'));
    fireEvent.change(screen.getByLabelText('Calendar feed address'), { target: { value: 'https://a.example/x.ics' } });
    fireEvent.click(screen.getByText('Connect'));
    await vi.waitFor(() => expect(d.onWeek).toHaveBeenCalledWith('2026-03-16'));
    expect(document.querySelector('[data-feed-dialog]')).toBeNull();
  });

  it('day-x-day starts its slider on today and places blocks and markers', () => {
    draw(template('d', 'day-x-day', { w: 900, h: 540 }), feed([ev('a', 18, 21, { endTs: new Date(2026, 2, 18, 23).getTime() }), ev('b', 18, 5, { endTs: new Date(2026, 2, 18, 5, 45).getTime() })]));
    expect(document.querySelector('[data-dxd-slider]')?.getAttribute('data-dxd-slider')).toBe('2');
    expect(document.querySelectorAll('.lum-dxd__head')).toHaveLength(5);
    expect(document.querySelector('[data-block-top]')?.getAttribute('data-block-top')).toBe('0.938');
    expect(screen.getByTitle('5:00 Event b — before 6am')).toBeTruthy();
  });
});

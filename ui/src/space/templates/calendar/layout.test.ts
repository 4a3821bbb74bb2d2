import { describe, expect, it } from 'vitest';
import { localMidnight, midnightOfDayKey, type CalendarEventRecord } from '../../../calendar/record';
import { cellChips, chipCapacity, dayXDayFrame, monthScale, moreTitle, placeDay, sliderDay, todayWidth } from './layout';

const DAY = '2026-03-18';
const at = (h: number, m = 0): number => localMidnight(2026, 3, 18) + 0 * h + new Date(2026, 2, 18, h, m).getTime() - localMidnight(2026, 3, 18);
const ev = (id: string, from: [number, number] | null, to: [number, number] | null, allDay = false): CalendarEventRecord => ({
  id,
  title: id,
  dayKey: DAY,
  allDay,
  startTs: from ? at(...from) : localMidnight(2026, 3, 18),
  endTs: to ? at(...to) : null,
  timeLabel: allDay ? null : '9:00',
});

describe('chips in month and week cells', () => {
  it.each([
    // w, h, rows, chip scale, capacity
    [620, 400, 5, 1, 2],
    [620, 400, 6, 1, 1], // a sixth row costs the second chip
    [620, 800, 5, 1, 3], // taller: more room, still at most 3
    [620, 200, 6, 1, 1], // at least 1
    [700, 150, 1, 1.5, 3], // week row
    [700, 90, 1, 1.5, 1],
  ])('%i × %i with %i rows (chip scale %f) holds %i', (w, h, rows, chipScale, capacity) => {
    expect(chipCapacity(h, rows, monthScale(w, h), chipScale)).toBe(capacity);
  });

  it.each([
    [5, 2, 1, 4],
    [2, 2, 2, 0],
    [3, 3, 3, 0],
    [4, 3, 2, 2],
    [2, 1, 0, 2],
    [0, 2, 0, 0],
  ])('%i events with capacity %i: %i chips and "+%i"', (n, capacity, shown, more) => {
    const r = cellChips(Array.from({ length: n }, (_, i) => i), capacity);
    expect([r.shown.length, r.more]).toEqual([shown, more]);
    expect(r.shown).toEqual(Array.from({ length: shown }, (_, i) => i));
  });

  it('counts one event in the singular', () => {
    expect([moreTitle(1), moreTitle(4), moreTitle(1, 'all-day events')]).toEqual(['1 more event', '4 more events', '1 more all-day event']);
  });

  it.each([
    [620, 400, 1],
    [1240, 800, 2],
    [5000, 5000, 3],
    [300, 200, 1],
  ])('month scale for %i × %i is %f', (w, h, s) => {
    expect(monthScale(w, h)).toBe(s);
  });
});

describe('day-x-day placement', () => {
  const start = midnightOfDayKey(DAY);

  it('puts 5:00–5:45 before the day and 22:00 after it', () => {
    const p = placeDay([ev('early', [5, 0], [5, 45]), ev('late', [22, 0], [23, 0]), ev('edge', [5, 30], [6, 0])], start);
    expect(p.before.map((e) => e.id)).toEqual(['early', 'edge']);
    expect(p.after.map((e) => e.id)).toEqual(['late']);
    expect(p.blocks).toEqual([]);
  });

  it.each([
    // from, to, top, bottom
    [[21, 30], [23, 0], 0.96875, 1],
    [[5, 0], [7, 0], 0, 1 / 16],
    [[6, 0], [14, 0], 0, 0.5],
    [[9, 0], null, 3 / 16, 3.5 / 16], // no end: half an hour
    [[9, 0], [8, 0], 3 / 16, 3.5 / 16], // an end before the start: half an hour
  ] as const)('%j–%j is a block from %f to %f', (from, to, top, bottom) => {
    const [b] = placeDay([ev('x', [...from], to ? [...to] : null)], start).blocks;
    expect(b.top).toBeCloseTo(top, 9);
    expect(b.bottom).toBeCloseTo(bottom, 9);
    expect(b.top.toFixed(3)).toBe(top.toFixed(3));
  });

  it('shares the width of overlapping events and pushes the fourth lane 4 px into the third column', () => {
    const p = placeDay([ev('d', [9, 0], [10, 0]), ev('a', [9, 0], [10, 0]), ev('c', [9, 0], [10, 0]), ev('b', [9, 0], [11, 0]), ev('e', [10, 0], [11, 0])], start);
    const by = Object.fromEntries(p.blocks.map((b) => [b.event.id, b]));
    // Longest first at equal tops, then by id; "e" reuses the lane that ended at 10:00.
    expect(['b', 'a', 'c', 'd', 'e'].map((id) => [by[id].lane, by[id].column, by[id].shift, by[id].overflow])).toEqual([
      [0, 0, 0, false],
      [1, 1, 0, false],
      [2, 2, 0, false],
      [3, 2, 4, true],
      [1, 1, 0, false],
    ]);
    expect(p.blocks.every((b) => b.columns === 3)).toBe(true);
  });

  it('uses two columns for two overlapping events and one for back-to-back ones', () => {
    expect(placeDay([ev('a', [9, 0], [10, 0]), ev('b', [9, 30], [10, 30])], start).blocks.map((b) => [b.column, b.columns])).toEqual([
      [0, 2],
      [1, 2],
    ]);
    expect(placeDay([ev('a', [9, 0], [10, 0]), ev('b', [10, 0], [11, 0])], start).blocks.map((b) => [b.column, b.columns])).toEqual([
      [0, 1],
      [0, 1],
    ]);
  });

  it('shows two all-day pills and counts the rest', () => {
    const p = placeDay([ev('x', null, null, true), ev('y', null, null, true), ev('z', null, null, true), ev('w', null, null, true)], start);
    expect([p.pills.map((e) => e.id), p.morePills]).toEqual([['x', 'y'], 2]);
  });
});

describe('day-x-day frame', () => {
  it.each([
    [900, 130, 0, 110, 900, 0],
    [900, 130, 3, 110, 570, 165],
    [900, 130, 6, 110, 240, 330],
  ])('w %i, Today box %i, slider %i: column %f, drawn %f wide, shifted %f', (w, b, k, column, width, shift) => {
    expect(dayXDayFrame(w, b, k)).toEqual({ column, width, shift });
  });

  it.each([
    [130, -100, 900, 80],
    [130, 50, 900, 180],
    [130, 2000, 900, 876],
  ])('Today width from %i moved %i on %i is %i', (start, dx, w, b) => expect(todayWidth(start, dx, w)).toBe(b));

  it.each([
    [0, 160, 110, 1],
    [0, 50, 110, 0],
    [2, -1000, 110, 0],
    [5, 400, 110, 6],
  ])('slider from %i moved %i with columns %i lands on %i', (start, dx, col, k) => expect(sliderDay(start, dx, col)).toBe(k));
});

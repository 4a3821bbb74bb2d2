import { describe, expect, it } from 'vitest';
import { parseFeed } from './parseFeed';
import { RECORD_CAP, dayKeyOf, localMidnight, shortTimeLabel } from './record';
import { feedWindow } from './feedWindow';
import {
  NOW,
  calendar,
  exdates,
  longAllDay,
  loneInstance,
  movedAndCancelled,
  vevent,
  weeklyBerlin,
  withHangingRule,
} from './fixtures/feeds';

const berlin = new Intl.DateTimeFormat('en-GB', {
  timeZone: 'Europe/Berlin',
  year: 'numeric',
  month: '2-digit',
  day: '2-digit',
  hour: '2-digit',
  minute: '2-digit',
});
const iso = (ts: number): string => new Date(ts).toISOString().slice(0, 16);

describe('time zones', () => {
  it.each([true, false])('weekly 10:00 Berlin stays at 10:00 Berlin across both changes (VTIMEZONE: %s)', (withZone) => {
    const records = parseFeed(weeklyBerlin(withZone), NOW);
    expect(records.length).toBe(35);
    for (const r of records) expect(berlin.format(r.startTs)).toMatch(/, 10:00$/);
    const byDate = Object.fromEntries(records.map((r) => [iso(r.startTs).slice(0, 10), iso(r.startTs).slice(11)]));
    expect(byDate['2026-03-23']).toBe('09:00'); // winter time
    expect(byDate['2026-03-30']).toBe('08:00'); // summer time
    expect(byDate['2026-10-26']).toBe('09:00'); // winter again
    for (const r of records) {
      expect(r.dayKey).toBe(dayKeyOf(r.startTs));
      expect(r.timeLabel).toBe(shortTimeLabel(r.startTs));
      expect(r.endTs! - r.startTs).toBe(30 * 60_000);
    }
  });

  it.each([
    ['an unknown zone name', 'DTSTART;TZID=Mars/Olympus:20260420T090000'],
    ['no zone', 'DTSTART:20260420T090000'],
  ])('%s reads as local wall time', (_name, dtstart) => {
    const feed = calendar('X-WR-TIMEZONE:Asia/Tokyo', vevent(['UID:f', 'SUMMARY:Floating', dtstart]));
    const [r] = parseFeed(feed, NOW);
    expect(r.startTs).toBe(new Date(2026, 3, 20, 9, 0).getTime());
    expect(r.timeLabel).toBe('9:00');
  });

  it('an all-day event across the spring change of every zone yields one record per calendar day', () => {
    const records = parseFeed(longAllDay, NOW);
    expect(records.map((r) => r.dayKey)).toEqual(
      Array.from({ length: 34 }, (_, i) => dayKeyOf(localMidnight(2026, 3, 7 + i))),
    );
    expect(new Set(records.map((r) => r.dayKey)).size).toBe(34);
    const first = localMidnight(2026, 3, 7);
    records.forEach((r, i) => {
      expect(r.id).toBe(`trip:${first}:${i}`);
      expect(new Date(r.startTs).getHours()).toBe(0);
      expect(r).toMatchObject({ allDay: true, timeLabel: null, endTs: null });
    });
  });
});

describe('recurrence', () => {
  it('EXDATE in UTC, zoned and date-only forms each remove their occurrence', () => {
    const days = parseFeed(exdates, NOW).map((r) => berlin.format(r.startTs).slice(0, 10));
    expect(days).toEqual(['30/03/2026', '27/04/2026', '04/05/2026']);
  });

  it('a moved, a cancelled and a moved-out occurrence: expansion goes on by slot, keeps by actual start', () => {
    const records = parseFeed(movedAndCancelled, NOW);
    expect(records.map((r) => [iso(r.startTs), r.title])).toEqual([
      ['2026-04-27T09:00', 'Series'],
      ['2026-05-18T15:00', 'Moved later that day'],
      ['2026-05-25T09:00', 'Series'],
    ]);
  });

  it('a lone instance without its series is a one-off event', () => {
    const records = parseFeed(loneInstance, NOW);
    expect(records).toHaveLength(1);
    expect(records[0]).toMatchObject({ id: `invite:${Date.UTC(2026, 3, 21, 13)}`, title: 'Just this one' });
  });

  it.each([
    ['weekly since ten years', 'DTSTART:20160404T090000Z', 'RRULE:FREQ=WEEKLY', true],
    ['daily since thirty years (past the occurrence cap)', 'DTSTART:19960101T090000Z', 'RRULE:FREQ=DAILY', false],
  ])('%s', (_name, dtstart, rule, expectCurrent) => {
    const records = parseFeed(calendar(vevent(['UID:old', 'SUMMARY:Old', dtstart, rule])), NOW);
    const window = feedWindow(NOW);
    expect(records.some((r) => r.startTs > NOW)).toBe(expectCurrent);
    for (const r of records) expect(r.startTs >= window.start && r.startTs <= window.end).toBe(true);
    // Expanding up to the occurrence cap is real work; on a loaded machine it takes seconds.
  }, 30_000);

  it('skipping an event index leaves the others, so a hanging rule can be left out', () => {
    const records = parseFeed(withHangingRule, NOW, { skip: new Set([1]) });
    expect(records.map((r) => r.title)).toEqual(['Before', 'After', 'After']);
  });

  it('reports each recurring event before expanding it', () => {
    const seen: number[] = [];
    parseFeed(withHangingRule, NOW, { skip: new Set([1]), onExpand: (i) => seen.push(i) });
    expect(seen).toEqual([2]);
  });
});

describe('records', () => {
  it.each([
    ['20260324', '20260327', 3],
    ['20260324', '20260702', 60],
    ['20260324', '20260324', 1],
  ])('all-day %s to %s yields %i days', (from, to, count) => {
    const feed = calendar(vevent(['UID:a', `DTSTART;VALUE=DATE:${from}`, `DTEND;VALUE=DATE:${to}`]));
    const records = parseFeed(feed, NOW);
    expect(records).toHaveLength(count);
    expect(records.map((r) => r.id.split(':').pop())).toEqual(Array.from({ length: count }, (_, i) => String(i)));
  });

  it.each([
    ['   ', '(untitled)'],
    ['Two   words\\n', 'Two words'],
    ['Bell\u0007 ring', 'Bell ring'],
  ])('summary %j becomes %j', (summary, title) => {
    const [r] = parseFeed(calendar(vevent(['UID:s', `SUMMARY:${summary}`, 'DTSTART:20260420T090000Z'])), NOW);
    expect(r.title).toBe(title);
  });

  it.each([
    [600, 600, false],
    [601, 600, true],
  ])('a description of %i characters keeps %i', (length, kept, cut) => {
    const text = 'x'.repeat(length);
    const [r] = parseFeed(calendar(vevent(['UID:d', `DESCRIPTION:${text}`, 'DTSTART:20260420T090000Z'])), NOW);
    expect(Array.from(r.description!)).toHaveLength(kept);
    expect(r.description!.endsWith('…')).toBe(cut);
  });

  it('cuts descriptions by code point, never through an emoji', () => {
    const text = 'a' + '😀'.repeat(700);
    const [r] = parseFeed(calendar(vevent(['UID:e', `DESCRIPTION:${text}`, 'DTSTART:20260420T090000Z'])), NOW);
    expect(r.description).toBe('a' + '😀'.repeat(598) + '…');
  });

  it.each([
    ['#1a2B3c', '#1a2B3c'],
    ['Tomato', 'tomato'],
    ['red;background:url(x)', undefined],
    ['', undefined],
  ])('COLOR %j is kept as %j', (color, kept) => {
    const [r] = parseFeed(calendar(vevent(['UID:c', `COLOR:${color}`, 'DTSTART:20260420T090000Z'])), NOW);
    expect(r.color).toBe(kept);
  });

  it('events without UID get distinct ids; a repeated id is dropped', () => {
    const feed = calendar(
      vevent(['SUMMARY:A', 'DTSTART:20260420T090000Z']),
      vevent(['SUMMARY:B', 'DTSTART:20260420T100000Z']),
      vevent(['UID:same', 'SUMMARY:C', 'DTSTART:20260421T090000Z']),
      vevent(['UID:same', 'SUMMARY:D', 'DTSTART:20260421T090000Z']),
    );
    const records = parseFeed(feed, NOW);
    expect(records.map((r) => [r.id.replace(/:\d+$/, ''), r.title])).toEqual([
      ['no-uid-0', 'A'],
      ['no-uid-1', 'B'],
      ['same', 'C'],
    ]);
  });

  it.each([
    ['two years ago', 'DTSTART:20240415T090000Z'],
    ['two years ahead', 'DTSTART:20280415T090000Z'],
  ])('a one-off event %s yields nothing', (_name, dtstart) => {
    expect(parseFeed(calendar(vevent(['UID:o', dtstart])), NOW)).toEqual([]);
  });

  it('an event from 23:00 to 01:00 stays on its start day with its end the next day', () => {
    const start = new Date(2026, 3, 20, 23, 0).getTime();
    const end = new Date(2026, 3, 21, 1, 0).getTime();
    const local = (d: Date): string =>
      `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}T${String(d.getHours()).padStart(2, '0')}0000`;
    const feed = calendar(vevent(['UID:n', `DTSTART:${local(new Date(start))}`, `DTEND:${local(new Date(end))}`]));
    expect(parseFeed(feed, NOW)).toEqual([
      expect.objectContaining({ dayKey: dayKeyOf(start), startTs: start, endTs: end, timeLabel: '11:00p' }),
    ]);
  });

  it('sorts by day, all-day first, then by start', () => {
    const feed = calendar(
      vevent(['UID:late', 'DTSTART:20260420T150000']),
      vevent(['UID:early', 'DTSTART:20260420T080000']),
      vevent(['UID:day', 'DTSTART;VALUE=DATE:20260420']),
      vevent(['UID:before', 'DTSTART;VALUE=DATE:20260419']),
    );
    expect(parseFeed(feed, NOW).map((r) => r.id.split(':')[0])).toEqual(['before', 'day', 'early', 'late']);
  });

  it.each([
    ['not a calendar', 'hello'],
    ['broken lines', 'BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:garbage\r\nEND:VCALENDAR'],
    ['empty', ''],
  ])('%s parses to an empty list', (_name, text) => {
    expect(parseFeed(text, NOW)).toEqual([]);
  });

  it('an unreadable event is skipped, the rest arrive', () => {
    const feed = calendar(vevent(['UID:bad', 'DTSTART:nonsense']), vevent(['UID:ok', 'DTSTART:20260420T090000Z']));
    expect(parseFeed(feed, NOW).map((r) => r.id.split(':')[0])).toEqual(['ok']);
  });
});

describe('hostile feeds', () => {
  const deep = calendar(...Array.from({ length: 5000 }, () => 'BEGIN:VEVENT'), ...Array.from({ length: 5000 }, () => 'END:VEVENT'));
  it.each([
    ['5,000 nested components', deep],
    ['a prototype key as zone', calendar(vevent(['UID:p', 'DTSTART;TZID=__proto__:20260420T090000']))],
    ['a prototype key as uid', calendar(vevent(['UID:__proto__', 'DTSTART;TZID=constructor:20260420T090000']))],
    ['a huge summary', calendar(vevent(['UID:h', `SUMMARY:${'x'.repeat(200_000)}`, 'DTSTART:20260420T090000Z']))],
  ])('%s parses without throwing into bounded records', (_name, text) => {
    const records = parseFeed(text, NOW);
    for (const r of records) {
      expect(Array.from(r.title).length).toBeLessThanOrEqual(300);
      expect(r.dayKey).toBe(dayKeyOf(r.startTs));
    }
  });

  it('zone names that are object keys read as local time', () => {
    const records = parseFeed(
      calendar(vevent(['UID:__proto__', 'DTSTART;TZID=constructor:20260420T090000'])),
      NOW,
    );
    expect(records.map((r) => [r.id, r.startTs])).toEqual([
      [`__proto__:${new Date(2026, 3, 20, 9).getTime()}`, new Date(2026, 3, 20, 9).getTime()],
    ]);
  });
});

it('stops at the record cap', () => {
  const events = Array.from({ length: 900 }, (_, i) =>
    vevent([`UID:span-${i}`, 'DTSTART;VALUE=DATE:20260301', 'DTEND;VALUE=DATE:20260501']),
  );
  const records = parseFeed(calendar(...events), NOW);
  expect(records).toHaveLength(RECORD_CAP);
  expect(new Set(records.map((r) => r.id)).size).toBe(RECORD_CAP);
});

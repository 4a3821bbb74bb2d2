// Bench page: the app's feed parsing (worker round trip included) against the
// parser library's own parse and expansion of the same text over the same window.

import ICAL from 'ical.js';
import { createWorkerFeedParser, type WorkerLike } from '../../ui/src/calendar/feedParser';
import { feedWindow } from '../../ui/src/calendar/feedWindow';

const EVENTS = 5000;
const ROUNDS = 5;
const NOW = Date.UTC(2026, 3, 15, 12);

const BERLIN = [
  'BEGIN:VTIMEZONE',
  'TZID:Europe/Berlin',
  'BEGIN:DAYLIGHT',
  'TZOFFSETFROM:+0100',
  'TZOFFSETTO:+0200',
  'DTSTART:19700329T020000',
  'RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU',
  'END:DAYLIGHT',
  'BEGIN:STANDARD',
  'TZOFFSETFROM:+0200',
  'TZOFFSETTO:+0100',
  'DTSTART:19701025T030000',
  'RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU',
  'END:STANDARD',
  'END:VTIMEZONE',
];

const pad = (n: number): string => String(n).padStart(2, '0');

/** A deterministic mix: one-off zoned and UTC events, weekly and daily series, all-day spans. */
function generate(): string {
  const lines = ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Lumora bench//EN', ...BERLIN];
  for (let i = 0; i < EVENTS; i++) {
    const month = 1 + (i % 12);
    const day = 1 + (i % 28);
    const hour = 7 + (i % 12);
    const date = `2026${pad(month)}${pad(day)}`;
    lines.push('BEGIN:VEVENT', `UID:bench-${i}@lumora`, 'DTSTAMP:20260101T000000Z', `SUMMARY:Event ${i} with a title`);
    switch (i % 5) {
      case 0:
        lines.push(`DTSTART;TZID=Europe/Berlin:${date}T${pad(hour)}0000`, `DTEND;TZID=Europe/Berlin:${date}T${pad(hour + 1)}0000`);
        break;
      case 1:
        lines.push(`DTSTART:${date}T${pad(hour)}3000Z`, `DTEND:${date}T${pad(hour + 1)}0000Z`, 'LOCATION:Room 4');
        break;
      case 2:
        lines.push(`DTSTART;TZID=America/New_York:2025${pad(month)}${pad(day)}T${pad(hour)}0000`, 'DURATION:PT45M', 'RRULE:FREQ=WEEKLY;COUNT=40');
        break;
      case 3:
        lines.push(`DTSTART:2026${pad(month)}${pad(day)}T${pad(hour)}0000Z`, 'DURATION:PT30M', 'RRULE:FREQ=DAILY;COUNT=10', 'DESCRIPTION:Daily check');
        break;
      case 4:
        lines.push(`DTSTART;VALUE=DATE:${date}`, `DTEND;VALUE=DATE:2026${pad(month)}${pad(Math.min(28, day + 2))}`);
        break;
    }
    lines.push('END:VEVENT');
  }
  lines.push('END:VCALENDAR', '');
  return lines.join('\r\n');
}

/** The library alone: parse, then walk every event's occurrences up to the window end. */
function raw(text: string): number {
  const window = feedWindow(NOW);
  const calendar = new ICAL.Component(ICAL.parse(text) as unknown[]);
  let count = 0;
  for (const component of calendar.getAllSubcomponents('vevent')) {
    const event = new ICAL.Event(component);
    if (!event.isRecurring()) {
      const t = event.startDate.toJSDate().getTime();
      if (t >= window.start && t <= window.end) count++;
      continue;
    }
    const it = event.iterator();
    let n = 0;
    for (let next = it.next(); next && n < 10_000; next = it.next(), n++) {
      const t = next.toJSDate().getTime();
      if (t > window.end) break;
      if (t >= window.start) count++;
    }
  }
  return count;
}

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function run() {
  const text = generate();
  const parse = createWorkerFeedParser({
    spawn: () =>
      new Worker(new URL('../../ui/src/calendar/parse.worker.ts', import.meta.url), { type: 'module' }) as unknown as WorkerLike,
  });
  const ours: number[] = [];
  const base: number[] = [];
  let records = 0;
  let occurrences = 0;
  const ourRound = async () => {
    const t = performance.now();
    records = (await parse(text, NOW)).length;
    ours.push(performance.now() - t);
  };
  const baseRound = () => {
    const t = performance.now();
    occurrences = raw(text);
    base.push(performance.now() - t);
  };
  for (let i = 0; i < ROUNDS; i++) {
    // Alternate which side goes first.
    if (i % 2 === 0) {
      baseRound();
      await ourRound();
    } else {
      await ourRound();
      baseRound();
    }
  }
  return { ours: median(ours), base: median(base), records, occurrences, bytes: text.length };
}

declare global {
  interface Window {
    runBench: typeof run;
  }
}
window.runBench = run;

// Feed text + now → per-day event records. Pure apart from the parser
// library's global zone registry, which is reset at the start of every run.

import ICAL from 'ical.js';
import { tzlib_get_ical_block, tzlib_get_timezones } from 'timezones-ical-library';
import { feedWindow, type FeedWindow } from './feedWindow';
import {
  RECORD_CAP,
  cleanColor,
  cleanDescription,
  cleanLocation,
  cleanTitle,
  compareRecords,
  dayKeyOf,
  localMidnight,
  shortTimeLabel,
  type CalendarEventRecord,
} from './record';

type IcalComponent = InstanceType<typeof ICAL.Component>;
type IcalEvent = InstanceType<typeof ICAL.Event>;
type IcalTime = InstanceType<typeof ICAL.Time>;

export const OCCURRENCE_CAP = 10_000;
export const ALL_DAY_SPAN_CAP = 60;

export interface ParseOptions {
  /** VEVENT indexes (document order) to leave out: rules that hung an earlier run. */
  skip?: ReadonlySet<number>;
  /** Called before each recurring event is expanded, so a watchdog can name the one that hangs. */
  onExpand?(eventIndex: number): void;
  /** Called once the text is read and its zones are known, before any event is expanded. */
  onRead?(eventCount: number): void;
}

let knownZones: Set<string> | null = null;
function isKnownZone(name: string): boolean {
  if (!knownZones) {
    const list = tzlib_get_timezones();
    knownZones = new Set(Array.isArray(list) ? list : []);
  }
  return knownZones.has(name);
}

function registerZone(component: IcalComponent, name: string): void {
  ICAL.TimezoneService.register(new ICAL.Timezone({ component, tzid: name }), name);
}

/** An IANA zone the feed names without defining it, taken from the bundled zone data. */
function registerIanaZone(name: string): boolean {
  if (!isKnownZone(name)) return false;
  const block = tzlib_get_ical_block(name);
  if (!Array.isArray(block) || typeof block[0] !== 'string' || block[0] === '') return false;
  const root = new ICAL.Component(ICAL.parse(`BEGIN:VCALENDAR\r\n${block[0]}\r\nEND:VCALENDAR`) as unknown[]);
  const zone = root.getFirstSubcomponent('vtimezone');
  if (!zone) return false;
  registerZone(zone, name);
  return true;
}

const ZONED_PROPS = ['dtstart', 'dtend', 'due', 'exdate', 'rdate', 'recurrence-id'];

function registerZones(calendar: IcalComponent, events: IcalComponent[]): void {
  ICAL.TimezoneService.reset();
  for (const zone of calendar.getAllSubcomponents('vtimezone')) {
    try {
      const tzid = zone.getFirstPropertyValue('tzid');
      if (typeof tzid === 'string' && tzid !== '') registerZone(zone, tzid);
    } catch {
      // A broken definition is skipped; times in it fall back below.
    }
  }
  const wanted = new Set<string>();
  for (const event of events) {
    for (const name of ZONED_PROPS) {
      for (const prop of event.getAllProperties(name)) {
        const tzid = prop.getParameter('tzid');
        if (typeof tzid === 'string' && tzid !== '') wanted.add(tzid);
      }
    }
  }
  for (const tzid of wanted) {
    if (ICAL.TimezoneService.has(tzid)) continue;
    try {
      registerIanaZone(tzid);
    } catch {
      // Unknown or unreadable: the time stays floating (local).
    }
  }
}

function isFloating(time: IcalTime): boolean {
  const zone = time.zone;
  if (!zone) return true;
  if (zone === ICAL.Timezone.utcTimezone) return false;
  return zone === ICAL.Timezone.localTimezone || zone.tzid === 'floating' || !zone.component;
}

/** The instant of a date-time: its zone, UTC, or local time when floating. */
function instantOf(time: IcalTime): number {
  if (time.zone === ICAL.Timezone.utcTimezone || time.zone?.tzid === 'UTC') return time.toUnixTime() * 1000;
  if (isFloating(time)) {
    const d = new Date(2000, 0, 1);
    d.setFullYear(time.year, time.month - 1, time.day);
    d.setHours(time.hour, time.minute, time.second, 0);
    return d.getTime();
  }
  return time.toUnixTime() * 1000;
}

interface Details {
  title: string;
  location?: string;
  description?: string;
  color?: string;
}

function detailsOf(event: IcalEvent): Details {
  const c = event.component;
  const details: Details = { title: cleanTitle(c.getFirstPropertyValue('summary')) };
  const location = cleanLocation(c.getFirstPropertyValue('location'));
  if (location !== undefined) details.location = location;
  const description = cleanDescription(c.getFirstPropertyValue('description'));
  if (description !== undefined) details.description = description;
  const color = cleanColor(c.getFirstPropertyValue('color'));
  if (color !== undefined) details.color = color;
  return details;
}

const isCancelled = (event: IcalEvent): boolean => {
  const status = event.component.getFirstPropertyValue('status');
  return typeof status === 'string' && status.trim().toUpperCase() === 'CANCELLED';
};

/** Whole calendar days between two dates, counted on the calendar so DST days never skew it. */
function calendarDaysBetween(a: IcalTime, b: IcalTime): number {
  return Math.round((Date.UTC(b.year, b.month - 1, b.day) - Date.UTC(a.year, a.month - 1, a.day)) / 86_400_000);
}

class Emitter {
  readonly records: CalendarEventRecord[] = [];
  private readonly ids = new Set<string>();
  constructor(private readonly window: FeedWindow) {}

  get full(): boolean {
    return this.records.length >= RECORD_CAP;
  }

  private push(record: CalendarEventRecord): void {
    if (this.full || this.ids.has(record.id)) return;
    this.ids.add(record.id);
    this.records.push(record);
  }

  occurrence(uid: string, start: IcalTime, end: IcalTime | null, details: Details): void {
    if (start.isDate) {
      let span = 1;
      if (end && end.isDate) span = Math.min(ALL_DAY_SPAN_CAP, Math.max(1, calendarDaysBetween(start, end)));
      const first = localMidnight(start.year, start.month, start.day);
      for (let i = 0; i < span; i++) {
        const day = localMidnight(start.year, start.month, start.day + i);
        if (day < this.window.start || day > this.window.end) continue;
        this.push({
          id: `${uid}:${first}:${i}`,
          ...details,
          dayKey: dayKeyOf(day),
          startTs: day,
          allDay: true,
          timeLabel: null,
          endTs: null,
        });
      }
      return;
    }
    const t = instantOf(start);
    if (!Number.isFinite(t) || t < this.window.start || t > this.window.end) return;
    const e = end && !end.isDate ? instantOf(end) : NaN;
    this.push({
      id: `${uid}:${t}`,
      ...details,
      dayKey: dayKeyOf(t),
      startTs: t,
      allDay: false,
      timeLabel: shortTimeLabel(t),
      endTs: Number.isFinite(e) ? e : null,
    });
  }
}

function orderRecord(r: CalendarEventRecord): CalendarEventRecord {
  // Fixed field order keeps records comparable as JSON.
  const out: CalendarEventRecord = {
    id: r.id,
    title: r.title,
    dayKey: r.dayKey,
    startTs: r.startTs,
    allDay: r.allDay,
    timeLabel: r.timeLabel,
    endTs: r.endTs,
  };
  if (r.location !== undefined) out.location = r.location;
  if (r.description !== undefined) out.description = r.description;
  if (r.color !== undefined) out.color = r.color;
  return out;
}

function expand(master: IcalEvent, uid: string, emitter: Emitter, window: FeedWindow): void {
  const iterator = master.iterator();
  let count = 0;
  for (let slot = iterator.next(); slot; slot = iterator.next()) {
    if (++count > OCCURRENCE_CAP || emitter.full) return;
    // Stop on the slot; keep or drop each occurrence by where it actually starts.
    const slotStart = slot.isDate ? localMidnight(slot.year, slot.month, slot.day) : instantOf(slot);
    if (slotStart > window.end) return;
    const occurrence = master.getOccurrenceDetails(slot);
    const item = occurrence.item ?? master;
    if (isCancelled(item)) continue;
    emitter.occurrence(uid, occurrence.startDate, occurrence.endDate ?? null, detailsOf(item));
  }
}

function readCalendar(text: string): IcalComponent | null {
  let parsed: unknown;
  try {
    parsed = ICAL.parse(text);
  } catch {
    return null;
  }
  // Several top-level components parse to a list; the first calendar is the feed.
  const list = Array.isArray(parsed) && typeof parsed[0] !== 'string' ? (parsed as unknown[]) : [parsed];
  for (const jcal of list) {
    if (!Array.isArray(jcal) || jcal[0] !== 'vcalendar') continue;
    try {
      return new ICAL.Component(jcal);
    } catch {
      return null;
    }
  }
  return null;
}

export function parseFeed(text: string, now: number, options: ParseOptions = {}): CalendarEventRecord[] {
  if (typeof text !== 'string') return [];
  const calendar = readCalendar(text);
  if (!calendar) return [];
  const window = feedWindow(now);
  const components = calendar.getAllSubcomponents('vevent');
  registerZones(calendar, components);
  options.onRead?.(components.length);

  interface Entry {
    index: number;
    event: IcalEvent;
  }
  const masters: Entry[] = [];
  const exceptions: Entry[] = [];
  components.forEach((component, index) => {
    if (options.skip?.has(index)) return;
    try {
      const event = new ICAL.Event(component);
      void event.startDate.year; // an event without a readable start is skipped here
      (component.hasProperty('recurrence-id') ? exceptions : masters).push({ index, event });
    } catch {
      // Unreadable event: skipped.
    }
  });

  const byUid = new Map<string, IcalEvent>();
  for (const m of masters) {
    const uid = m.event.uid;
    if (typeof uid === 'string' && uid !== '' && !byUid.has(uid)) byUid.set(uid, m.event);
  }
  // An instance whose series is not in the feed is the one occurrence the user was invited to.
  const work: Entry[] = [...masters];
  for (const x of exceptions) {
    const master = typeof x.event.uid === 'string' ? byUid.get(x.event.uid) : undefined;
    if (!master) {
      work.push(x);
      continue;
    }
    try {
      master.relateException(x.event);
    } catch {
      // A failed attach leaves the series as it is.
    }
  }
  work.sort((a, b) => a.index - b.index);

  const emitter = new Emitter(window);
  for (const { index, event } of work) {
    if (emitter.full) break;
    try {
      const uidRaw = event.uid;
      const uid = typeof uidRaw === 'string' && uidRaw !== '' ? uidRaw : `no-uid-${emitter.records.length}`;
      const recurring = !event.isRecurrenceException() && event.isRecurring();
      if (!recurring) {
        if (isCancelled(event)) continue;
        emitter.occurrence(uid, event.startDate, event.endDate ?? null, detailsOf(event));
        continue;
      }
      options.onExpand?.(index);
      expand(event, uid, emitter, window);
    } catch {
      // A failure inside one event drops the rest of that event only.
    }
  }
  return emitter.records.map(orderRecord).sort(compareRecords);
}

// The calendar event record and the rules that shape its fields. Everything
// here is pure and runs in the parser worker, the store and the tests alike.

export interface CalendarEventRecord {
  id: string;
  title: string;
  dayKey: string;
  startTs: number;
  allDay: boolean;
  timeLabel: string | null;
  endTs: number | null;
  location?: string;
  description?: string;
  color?: string;
}

export const UNTITLED = '(untitled)';
export const DESCRIPTION_LIMIT = 600;
/** Titles and places are shown on one line; a hostile feed must not fill memory through them. */
export const LINE_LIMIT = 300;
/** The most records one feed may produce. */
export const RECORD_CAP = 50_000;

const pad2 = (n: number): string => String(n).padStart(2, '0');

/** "YYYY-MM-DD" of the local date of an instant. */
export function dayKeyOf(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
}

/** Local midnight of a calendar date; month is 1-based and may overflow. */
export function localMidnight(year: number, month: number, day: number): number {
  const d = new Date(2000, 0, 1);
  d.setFullYear(year, month - 1, day);
  d.setHours(0, 0, 0, 0);
  return d.getTime();
}

/** Local midnight of a "YYYY-MM-DD" key, or NaN when the key is not a real date. */
export function midnightOfDayKey(key: string): number {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  if (!m) return NaN;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const ts = localMidnight(y, mo, d);
  return dayKeyOf(ts) === key ? ts : NaN;
}

/** 9:05, 12:15 (after midnight), 12:00p, 1:30p. */
export function shortTimeLabel(ms: number): string {
  const d = new Date(ms);
  const h = d.getHours();
  const h12 = h % 12 === 0 ? 12 : h % 12;
  return `${h12}:${pad2(d.getMinutes())}${h >= 12 ? 'p' : ''}`;
}

// C0/C1 controls except tab and line breaks, plus lone surrogates.
const CONTROLS = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F-\u009F]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

export const stripControls = (text: string): string => text.replace(CONTROLS, '');

/** Cuts to `limit` code points, the last one being "…", so a surrogate pair is never split. */
export function truncateCodePoints(text: string, limit: number): string {
  const points = Array.from(text);
  if (points.length <= limit) return text;
  return points.slice(0, Math.max(0, limit - 1)).join('') + '…';
}

export function cleanTitle(raw: unknown): string {
  const text = typeof raw === 'string' ? stripControls(raw).replace(/\s+/g, ' ').trim() : '';
  return text === '' ? UNTITLED : truncateCodePoints(text, LINE_LIMIT);
}

export function cleanLocation(raw: unknown): string | undefined {
  const text = typeof raw === 'string' ? stripControls(raw).trim() : '';
  return text === '' ? undefined : truncateCodePoints(text, LINE_LIMIT);
}

export function cleanDescription(raw: unknown): string | undefined {
  const text = typeof raw === 'string' ? stripControls(raw).trim() : '';
  return text === '' ? undefined : truncateCodePoints(text, DESCRIPTION_LIMIT);
}

const NAMED_COLOURS = new Set(
  (
    'aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown burlywood ' +
    'cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan darkgoldenrod darkgray ' +
    'darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred darksalmon darkseagreen ' +
    'darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink deepskyblue dimgray dimgrey dodgerblue ' +
    'firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold goldenrod gray green greenyellow grey honeydew ' +
    'hotpink indianred indigo ivory khaki lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral lightcyan ' +
    'lightgoldenrodyellow lightgray lightgreen lightgrey lightpink lightsalmon lightseagreen lightskyblue lightslategray ' +
    'lightslategrey lightsteelblue lightyellow lime limegreen linen magenta maroon mediumaquamarine mediumblue ' +
    'mediumorchid mediumpurple mediumseagreen mediumslateblue mediumspringgreen mediumturquoise mediumvioletred ' +
    'midnightblue mintcream mistyrose moccasin navajowhite navy oldlace olive olivedrab orange orangered orchid ' +
    'palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru pink plum powderblue purple ' +
    'rebeccapurple red rosybrown royalblue saddlebrown salmon sandybrown seagreen seashell sienna silver skyblue slateblue ' +
    'slategray slategrey snow springgreen steelblue tan teal thistle tomato turquoise violet wheat white whitesmoke yellow ' +
    'yellowgreen'
  ).split(' '),
);

/** A colour is kept only as #hex or a CSS colour name, so it can never carry CSS of its own. */
export function cleanColor(raw: unknown): string | undefined {
  if (typeof raw !== 'string') return undefined;
  const text = raw.trim();
  if (/^#(?:[0-9a-fA-F]{3,4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/.test(text)) return text;
  return NAMED_COLOURS.has(text.toLowerCase()) ? text.toLowerCase() : undefined;
}

/** By day, then all-day first, then by start; a stable sort keeps production order for ties. */
export function compareRecords(a: CalendarEventRecord, b: CalendarEventRecord): number {
  if (a.dayKey !== b.dayKey) return a.dayKey < b.dayKey ? -1 : 1;
  if (a.allDay !== b.allDay) return a.allDay ? -1 : 1;
  return a.startTs - b.startTs;
}

const isFiniteNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const MAX_TS = 8.64e15;
const ID_LIMIT = 2048;

/**
 * Repairs one record read back from the cache or a message: every field is
 * checked; derived fields (day key, time label, all-day midnight) are
 * recomputed in the current zone. Answers null when nothing usable is left.
 */
export function repairRecord(value: unknown): CalendarEventRecord | null {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const v = value as Record<string, unknown>;
  if (typeof v.id !== 'string' || v.id === '' || v.id.length > ID_LIMIT) return null;
  const allDay = v.allDay === true;
  let startTs: number;
  let dayKey: string;
  if (allDay) {
    // The calendar date is what an all-day record means; its midnight follows the zone.
    const fromKey = typeof v.dayKey === 'string' ? midnightOfDayKey(v.dayKey) : NaN;
    if (Number.isFinite(fromKey)) {
      startTs = fromKey;
      dayKey = v.dayKey as string;
    } else if (isFiniteNumber(v.startTs) && Math.abs(v.startTs) < MAX_TS) {
      dayKey = dayKeyOf(v.startTs);
      startTs = midnightOfDayKey(dayKey);
    } else return null;
  } else {
    if (!isFiniteNumber(v.startTs) || Math.abs(v.startTs) >= MAX_TS) return null;
    startTs = v.startTs;
    dayKey = dayKeyOf(startTs);
  }
  const record: CalendarEventRecord = {
    id: v.id,
    title: cleanTitle(v.title),
    dayKey,
    startTs,
    allDay,
    timeLabel: allDay ? null : shortTimeLabel(startTs),
    endTs: !allDay && isFiniteNumber(v.endTs) && Math.abs(v.endTs) < MAX_TS ? v.endTs : null,
  };
  const location = cleanLocation(v.location);
  if (location !== undefined) record.location = location;
  const description = cleanDescription(v.description);
  if (description !== undefined) record.description = description;
  const color = cleanColor(v.color);
  if (color !== undefined) record.color = color;
  return record;
}

/** Repairs a list: bad entries and repeated ids are dropped, the cap holds, the order is restored. */
export function repairRecords(value: unknown): CalendarEventRecord[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const out: CalendarEventRecord[] = [];
  for (const item of value) {
    if (out.length >= RECORD_CAP) break;
    const r = repairRecord(item);
    if (!r || seen.has(r.id)) continue;
    seen.add(r.id);
    out.push(r);
  }
  return out.sort(compareRecords);
}

/** "All day", or the start (and end when it differs) in the user's locale. */
export function eventTimeText(record: CalendarEventRecord, locale?: string): string {
  if (record.allDay) return 'All day';
  const fmt = new Intl.DateTimeFormat(locale, { hour: 'numeric', minute: '2-digit' });
  const start = fmt.format(record.startTs);
  if (record.endTs === null || record.endTs === record.startTs) return start;
  return `${start} – ${fmt.format(record.endTs)}`;
}

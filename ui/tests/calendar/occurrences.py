"""Occurrences of iCalendar feeds by an independent implementation.

Reads {"feeds": {name: text}, "start": ms, "end": ms} as JSON on stdin and
prints {name: [[uid, start]]}, where start is epoch milliseconds for a
date-time (floating times in the process's local zone) or "YYYY-MM-DD" for a
date. Occurrences starting outside [start, end] and cancelled ones are left out.
"""
import datetime
import json
import sys
import time

import icalendar
import recurring_ical_events


def start_of(value):
    if isinstance(value, datetime.datetime):
        if value.tzinfo is None:
            return int(time.mktime(value.timetuple())) * 1000
        return int(value.timestamp() * 1000)
    return value.isoformat()


def local_ms(value):
    if isinstance(value, str):
        y, m, d = map(int, value.split("-"))
        return int(time.mktime((y, m, d, 0, 0, 0, 0, 0, -1))) * 1000
    return value


def main():
    request = json.load(sys.stdin)
    lo, hi = request["start"], request["end"]
    begin = datetime.datetime.fromtimestamp(lo / 1000 - 86400 * 2, tz=datetime.timezone.utc)
    finish = datetime.datetime.fromtimestamp(hi / 1000 + 86400 * 2, tz=datetime.timezone.utc)
    out = {}
    for name, text in request["feeds"].items():
        calendar = icalendar.Calendar.from_ical(text)
        found = []
        for event in recurring_ical_events.of(calendar).between(begin, finish):
            if str(event.get("STATUS", "")).upper() == "CANCELLED":
                continue
            start = start_of(event.decoded("DTSTART"))
            if lo <= local_ms(start) <= hi:
                found.append([str(event.get("UID")), start])
        out[name] = sorted(found, key=lambda x: (x[0], str(x[1])))
    json.dump(out, sys.stdout)


main()

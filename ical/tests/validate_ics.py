#!/usr/bin/env python3
"""Checks an iCalendar file against RFC 5545 with python-icalendar, a reader
independent of the library that wrote it: the file must parse, and beyond what
that reader enforces, the rules a lenient reader lets through are checked on
its content lines:

- lines end in CR LF and are at most 75 octets long;
- the calendar has VERSION:2.0 and PRODID; every VEVENT has UID, DTSTAMP and
  DTSTART;
- every TZID a property names is defined by a VTIMEZONE of the file;
- a value in universal time (ending in "Z") carries no TZID;
- UNTIL has the type of DTSTART: a date for a date, universal time for a
  time in a zone or in universal time.

Prints one line per fault and exits 1 when there is any.

usage: validate_ics.py FILE.ics
"""
import sys

from icalendar import Calendar
from icalendar.parser import Contentline

def unfolded(text):
    lines = []
    for raw in text.split("\r\n"):
        if raw.startswith((" ", "\t")) and lines:
            lines[-1] += raw[1:]
        elif raw:
            lines.append(raw)
    return lines


def check_raw_lines(data, faults):
    if b"\n" in data.replace(b"\r\n", b""):
        faults.append("a line ends in LF without CR")
    for number, line in enumerate(data.split(b"\r\n"), 1):
        if len(line) > 75:
            faults.append("line %d is %d octets long" % (number, len(line)))


def check_components(calendar, faults):
    for name in ("VERSION", "PRODID"):
        if name not in calendar:
            faults.append("VCALENDAR without " + name)
    if str(calendar.get("VERSION", "")) != "2.0":
        faults.append("VERSION is not 2.0")
    for event in calendar.walk("VEVENT"):
        for name in ("UID", "DTSTAMP", "DTSTART"):
            if name not in event:
                faults.append("VEVENT %s without %s" % (event.get("UID", "?"), name))


def check_lines(text, faults):
    zones = set()
    used = set()
    events = []
    current = None
    for line in unfolded(text):
        name, params, value = Contentline(line).parts()
        if name == "TZID":
            zones.add(value)
        if name == "BEGIN" and value == "VEVENT":
            current = {}
        elif name == "END" and value == "VEVENT":
            events.append(current)
            current = None
        elif current is not None:
            current.setdefault(name, (params, value))
        tzid = params.get("TZID")
        if tzid is not None:
            used.add(tzid)
            if value.endswith("Z"):
                faults.append("%s names TZID=%s on a universal time: %s" % (name, tzid, line))
    for tzid in sorted(used - zones):
        faults.append("TZID=%s has no VTIMEZONE" % tzid)
    for event in events:
        check_until(event, faults)


def check_until(event, faults):
    rule = event.get("RRULE")
    start = event.get("DTSTART")
    if not rule or not start:
        return
    parts = dict(part.split("=", 1) for part in rule[1].split(";") if "=" in part)
    until = parts.get("UNTIL")
    if until is None:
        return
    start_params, start_value = start
    start_is_date = start_params.get("VALUE") == "DATE" or len(start_value) == 8
    if start_is_date and len(until) != 8:
        faults.append("UNTIL %s is not a date like DTSTART %s" % (until, start_value))
    zoned = "TZID" in start_params or start_value.endswith("Z")
    if not start_is_date and zoned and not until.endswith("Z"):
        faults.append("UNTIL %s is not in universal time like DTSTART %s" % (until, start_value))


def main():
    with open(sys.argv[1], "rb") as handle:
        data = handle.read()
    faults = []
    check_raw_lines(data, faults)
    text = data.decode("utf-8")
    try:
        calendar = Calendar.from_ical(text)
    except Exception as error:  # the reader refuses the file
        print("not read as iCalendar: %s" % error)
        return 1
    check_components(calendar, faults)
    check_lines(text, faults)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

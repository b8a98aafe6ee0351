#!/usr/bin/env python3
# Reads an iCalendar file with the icalendar module (an independent parser)
# and prints each task or event as one JSON object per line, in file order.
import json
import sys

import icalendar


def text(component, name):
    value = component.get(name)
    if value is None:
        return ""
    if name == "DURATION":
        return value.to_ical().decode("utf-8")
    if hasattr(value, "dt"):
        dt = value.dt
        zone = getattr(dt, "tzinfo", None)
        return dt.isoformat() + (" " + str(zone) if zone is not None else "")
    return str(value)


def main():
    with open(sys.argv[1], "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    for c in calendar.walk():
        if c.name not in ("VTODO", "VEVENT"):
            continue
        alarms = [a.get("TRIGGER").to_ical().decode() for a in c.walk("VALARM")]
        print(json.dumps({
            "kind": c.name,
            "uid": text(c, "UID"),
            "summary": text(c, "SUMMARY"),
            "due": text(c, "DUE"),
            "start": text(c, "DTSTART"),
            "end": text(c, "DTEND"),
            "duration": text(c, "DURATION"),
            "description": text(c, "DESCRIPTION"),
            "priority": text(c, "PRIORITY"),
            "class": text(c, "CLASS"),
            "person": text(c, "X-PORUKA-PERSON"),
            "alarms": alarms,
        }, ensure_ascii=False))


main()

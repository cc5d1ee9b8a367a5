#!/usr/bin/python3
"""Writes a settings file with a message on every one of the 366 day keys, in one code page,
and checks an export of it against Debian's iCalendar readers.

  export_fixture.py write CODEPAGE INI        the settings file (CR LF, bytes of CODEPAGE)
  export_fixture.py check CODEPAGE INI ICS [expand]
      every key's message is one event's SUMMARY; with "expand", the events expanded from
      1900 to 2100 fall on exactly the dates the calendar shows each key on."""
import datetime
import sys

import icalendar

KEYS = []
for month in range(1, 13):
    for day in range(1, 32):
        try:
            datetime.date(2000, month, day)
        except ValueError:
            continue
        KEYS.append(f"{month:02d}{day:02d}")


def upper_half(codepage):
    """The characters the code page has above 0x7F, as (byte, character)."""
    chars = []
    for byte in range(0x80, 0x100):
        try:
            chars.append((byte, bytes([byte]).decode(codepage)))
        except UnicodeDecodeError:
            pass
    return chars


def message_bytes(codepage, index, key):
    chars = upper_half(codepage)
    # Each message holds the separators iCalendar escapes and a run of the code page's own
    # characters, so together the messages hold every one of them.
    run = bytes(chars[(index * 7 + i) % len(chars)][0] for i in range(7))
    tail = b" " + bytes(c[0] for c in chars) if index == 0 else b""
    return (f"Day {key}, with; a\\back ".encode("ascii") + run + tail)[:255]


def write(codepage, ini):
    lines = [b"[SETTINGS]", b"ScrollSpeed=200", b"[DATES]"]
    for index, key in enumerate(KEYS):
        lines.append(key.encode("ascii") + b"=" + message_bytes(codepage, index, key))
    with open(ini, "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")


def shown_dates(key):
    month, day = int(key[:2]), int(key[2:])
    dates = set()
    for year in range(1900, 2101):
        try:
            dates.add(datetime.date(year, month, day))
        except ValueError:
            pass
    return dates


def check(codepage, ini, ics, expand):
    expected = {}
    with open(ini, "rb") as f:
        in_dates = False
        for line in f.read().split(b"\r\n"):
            if line.startswith(b"["):
                in_dates = line == b"[DATES]"
            elif in_dates and b"=" in line:
                key, value = line.split(b"=", 1)
                expected[key.decode()] = value.decode(codepage)
    with open(ics, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    by_summary = {}
    uids = set()
    for event in calendar.walk("VEVENT"):
        by_summary[str(event["SUMMARY"])] = event
        uids.add(str(event["UID"]))
    failures = []
    if len(uids) != len(expected):
        failures.append(f"{len(uids)} UIDs for {len(expected)} messages")
    for key, text in expected.items():
        if text not in by_summary:
            failures.append(f"{key}: no event has the summary {text!r}")
    if expand:
        import recurring_ical_events

        occurrences = {}
        for event in recurring_ical_events.of(calendar).between(
            datetime.date(1900, 1, 1), datetime.date(2101, 1, 1)
        ):
            start = event["DTSTART"].dt
            if isinstance(start, datetime.datetime):
                failures.append(f"{event['SUMMARY']}: has a time of day")
                continue
            occurrences.setdefault(str(event["SUMMARY"]), set()).add(start)
        for key, text in expected.items():
            got = occurrences.get(text, set())
            want = shown_dates(key)
            if got != want:
                extra = sorted(got - want)[:3]
                missing = sorted(want - got)[:3]
                failures.append(f"{key}: {len(got)} dates, {len(want)} expected; "
                                f"extra {extra}, missing {missing}")
    for failure in failures[:20]:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    else:
        sys.exit(check(sys.argv[2], sys.argv[3], sys.argv[4], len(sys.argv) > 5))

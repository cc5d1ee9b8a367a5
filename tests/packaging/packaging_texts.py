#!/usr/bin/env python3
"""The texts shipped beside the program agree with each other: the manual page lists the
keys the README's key tables list, and the licence is named alike in LICENSE, the Debian
copyright file and the AppStream metadata.
   packaging_texts.py SOURCE_DIR"""
import re
import shlex
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

LICENCE = "GPL-3.0-or-later"


def readme_keys(text):
    """The keys in the first column of the tables under the README's Keys heading."""
    section = re.search(r"^## Keys\n(.*?)^## ", text, re.M | re.S).group(1)
    keys = set()
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not line.startswith("|") or cells[0] in ("key", "") or set(cells[0]) <= set("-"):
            continue
        for key in re.sub(r"\([^)]*\)", "", cells[0]).split(","):
            keys.add(key.strip())
    return keys


def manual_keys(text):
    """The keys the manual page's KEYS section sets in bold as tagged paragraphs."""
    section = re.search(r"^\.SH KEYS\n(.*?)^\.SH ", text, re.M | re.S).group(1)
    keys = set()
    lines = section.splitlines()
    for tag, line in zip(lines, lines[1:]):
        if tag != ".TP":
            continue
        words = shlex.split(line)
        if words[0] == ".B":
            keys.add(" ".join(words[1:]))
        elif words[0] == ".BR":
            for bold in words[1::2]:
                keys.add(bold.strip().strip(",").strip())
    return keys


def copyright_licences(text):
    """The License fields of the files paragraphs, and the licences given in full."""
    named, stated = set(), set()
    for paragraph in text.split("\n\n"):
        fields = dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", paragraph, re.M))
        if "License" not in fields:
            continue
        body = [l for l in paragraph.splitlines() if l.startswith(" ")]
        if "Files" in fields:
            named.add(fields["License"])
        if body:
            stated.add(fields["License"])
    return named, stated


def main():
    root = Path(sys.argv[1])
    failures = []

    readme = readme_keys((root / "README.md").read_text())
    manual = manual_keys((root / "packaging/vantry-calendar.1").read_text())
    if not readme or readme != manual:
        failures.append(f"keys only in the README: {sorted(readme - manual)}; "
                        f"only in the manual page: {sorted(manual - readme)}")

    licence = (root / "LICENSE").read_text()
    if not (licence.lstrip().startswith("GNU GENERAL PUBLIC LICENSE")
            and "Version 3, 29 June 2007" in licence
            and "END OF TERMS AND CONDITIONS" in licence):
        failures.append("LICENSE does not hold the full text of the GPL, version 3")
    copyright_text = (root / "packaging/copyright").read_text()
    if not copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
        failures.append("packaging/copyright is not in the machine-readable format")
    named, stated = copyright_licences(copyright_text)
    if named != {LICENCE} or LICENCE not in stated:
        failures.append(f"packaging/copyright names {sorted(named)} and states {sorted(stated)}")
    metainfo = ET.parse(root / "packaging/org.vantry.Calendar.metainfo.xml").getroot()
    project = metainfo.findtext("project_license")
    if project != LICENCE:
        failures.append(f"the metadata's project_license is {project}")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if failures:
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())

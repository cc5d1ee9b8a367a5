#!/usr/bin/env python3
"""The texts shipped beside the program agree with each other: the licence is named alike
in LICENSE, the Debian copyright file and the AppStream metadata.
   packaging_texts.py SOURCE_DIR"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

LICENCE = "GPL-3.0-or-later"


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

#!/usr/bin/env python3
"""Lists the includes between the program's folders and fails on one that points upward.

The folders form layers, top to bottom (LAYERS below). A file may include files of its own
folder and of any folder in a lower layer. The feature folders share one layer and do not
include each other, except for the pairs in FEATURE_PAIRS, which today's code needs.

Usage: scripts/check_include_direction.py [SOURCE_ROOT]   (default: the repository)
Only the program's C++ sources are read; tests/, bench/ and build trees may include anything.
"""
import pathlib
import re
import sys

LAYERS = [
    ["app"],
    ["calendar", "pictures", "options", "about", "exchange"],
    ["desktop"],
    ["widgets"],
    ["startup"],
    ["core"],
    ["store", "text", "resources"],
]
# Feature folders that include another feature folder today: (including, included).
FEATURE_PAIRS = {
    ("options", "pictures"),  # the options dialog lists and previews the picture files
    ("exchange", "calendar"),  # today's message names the day as the month grid does
}
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def main():
    here = pathlib.Path(__file__).resolve().parent
    root = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else here.parent
    pairs = {}
    upward = []
    unknown = set()
    for folder in LEVEL:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            source = path.relative_to(root).as_posix()
            for header in INCLUDE.findall(path.read_text(errors="replace")):
                target = header.split("/", 1)[0]
                if "/" not in header or target == folder:
                    continue
                if target not in LEVEL:
                    unknown.add(f"{source} -> {header}")
                    continue
                pairs[(folder, target)] = pairs.get((folder, target), 0) + 1
                higher = LEVEL[target] < LEVEL[folder]
                sideways = LEVEL[target] == LEVEL[folder] and (folder, target) not in FEATURE_PAIRS
                if higher or sideways:
                    upward.append(f"{source} -> {header}")

    print("includes between folders (from -> to: count):")
    for (source, target), count in sorted(pairs.items(), key=lambda p: (LEVEL[p[0][0]], p[0])):
        mark = "" if LEVEL[target] > LEVEL[source] else "  (same layer, listed)"
        if LEVEL[target] < LEVEL[source] or (
            LEVEL[target] == LEVEL[source] and (source, target) not in FEATURE_PAIRS
        ):
            mark = "  UPWARD"
        print(f"  {source} -> {target}: {count}{mark}")
    for line in sorted(unknown):
        print(f"include of a folder outside the layers: {line}")
    for line in upward:
        print(f"upward include: {line}")
    if upward or unknown:
        print(f"{len(upward) + len(unknown)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

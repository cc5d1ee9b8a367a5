#!/usr/bin/env python3
"""The contrast of the text in regions of a screenshot against their backgrounds, as
legibility guidelines reckon it: (L1 + 0.05) / (L2 + 0.05) of the relative luminances. A
region's background is its most common colour; its text is the pixel that differs most
from it. Needs ImageMagick's convert.
   contrast.py PICTURE NAME=X,Y,WIDTH,HEIGHT...
prints one line a region: NAME RATIO BACKGROUND TEXT"""
import collections
import re
import subprocess
import sys

PIXEL = re.compile(r"^\d+,\d+: \(\s*(\d+),\s*(\d+),\s*(\d+)")


def luminance(rgb):
    def channel(value):
        c = value / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def region_pixels(picture, x, y, width, height):
    text = subprocess.run(
        ["convert", picture, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
         "-colorspace", "sRGB", "txt:-"],
        check=True, capture_output=True, text=True).stdout
    return [tuple(int(v) for v in m.groups())
            for m in (PIXEL.match(line) for line in text.splitlines()) if m]


def main():
    picture = sys.argv[1]
    for argument in sys.argv[2:]:
        name, box = argument.split("=")
        pixels = region_pixels(picture, *(int(v) for v in box.split(",")))
        if not pixels:
            print(f"{name} 0 none none")
            continue
        background = collections.Counter(pixels).most_common(1)[0][0]
        text = max(pixels, key=lambda p: contrast(p, background))
        hex_colour = lambda rgb: "#%02x%02x%02x" % rgb
        print(f"{name} {contrast(text, background):.2f} {hex_colour(background)} {hex_colour(text)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

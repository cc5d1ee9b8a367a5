#pragma once
// Decodes a picture given as the lines of an XPM file, as the program's own pictures are
// compiled in. It reads what those pictures use: the header "width height colours
// characters-per-pixel" (a hot spot or extension mark after it is ignored), colours keyed
// "c" (or else "g", "g4", "m") as #RGB, #RRGGBB, #RRRGGGBBB, #RRRRGGGGBBBB or None, and one
// row of pixels per line. It parses by hand: Qt's own XPM reader goes through sscanf, whose
// code the program would otherwise map just for its few pictures.

#include <QImage>

#include <span>

// The picture in Format_ARGB32 when a colour is None (transparent), Format_RGB32 otherwise;
// a null image for lines that are not such a picture (a short or bad header, a colour it
// cannot read, a row too short or naming a colour it has not defined, too few lines).
QImage xpmImage(std::span<const char* const> lines);

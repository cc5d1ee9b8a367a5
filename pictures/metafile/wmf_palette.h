#pragma once
// Logical palettes of a metafile and the colours that name their entries.

#include "pictures/metafile/wmf_commands.h"
#include "pictures/reading/byte_reader.h"

#include <QRgb>

#include <memory>
#include <vector>

// The entries of one logical palette. The records that change a palette change the one
// selected into the device context, so the object table and the selection share it.
using WmfPalette = std::vector<QRgb>;
using WmfSharedPalette = std::shared_ptr<WmfPalette>;

// GDI limits a logical palette to this many entries.
inline constexpr std::size_t maxPaletteEntries = 1024;

// CreatePalette: start word, entry count, then red, green, blue and flags per entry. The
// count is cut to the entries the record holds.
WmfPalette readPalette(ByteReader& in);

// AnimatePalette and SetPaletteEntries: the first entry to change, the count, then the
// entries. Entries past the palette's end are left out, as GDI leaves them.
void changePaletteEntries(WmfPalette& palette, ByteReader& in);

// ResizePalette: new entries are black.
void resizePalette(WmfPalette& palette, ByteReader& in);

// A colour as drawn. An index names an entry of the selected palette, or of the default
// palette of 20 system colours when none is selected; an index past the palette's end is
// black, read from nothing. Palette-relative RGB (high byte 2) and every other form take the
// RGB of the low three bytes.
QRgb resolveColour(WmfColourRef ref, const WmfPalette* palette);

// A COLORREF as stored in a record.
WmfColourRef readColourRef(ByteReader& in);

/*
 * Reads palette records into QRgb lists and turns colour references into drawable colours. A pen
 * or brush keeps its reference as read, and the parser resolves it against the selected palette
 * only when adding a drawing command. Palette entries changed in between therefore alter later
 * drawing but not commands already added.
 */
#include "pictures/metafile/wmf_palette.h"

#include <array>

namespace {

QRgb readEntry(ByteReader& in) {
    const int red = in.u8();
    const int green = in.u8();
    const int blue = in.u8();
    in.u8(); // flags
    return qRgb(red, green, blue);
}

// The stock default palette: the 20 static colours of the system palette.
constexpr std::array<QRgb, 20> defaultPalette{
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080,
    0xFFC0C0C0, 0xFFC0DCC0, 0xFFA6CAF0, 0xFFFFFBF0, 0xFFA0A0A4, 0xFF808080, 0xFFFF0000,
    0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

constexpr quint32 paletteIndexFlag = 0x01;

} // namespace

WmfColourRef readColourRef(ByteReader& in) {
    return in.u32();
}

WmfPalette readPalette(ByteReader& in) {
    in.u16(); // version
    const std::size_t count = std::min<std::size_t>(in.u16(), maxPaletteEntries);
    WmfPalette palette;
    for (std::size_t i = 0; i < count && in.remaining() >= 4; ++i) {
        palette.push_back(readEntry(in));
    }
    return palette;
}

void changePaletteEntries(WmfPalette& palette, ByteReader& in) {
    const std::size_t start = in.u16();
    const std::size_t count = in.u16();
    for (std::size_t i = 0; i < count && in.remaining() >= 4; ++i) {
        const QRgb entry = readEntry(in);
        // The sum is tested for each entry, so a range straddling the end still changes its
        // leading part: start 14, count 4 on 16 entries sets 14 and 15.
        if (start + i < palette.size()) {
            palette[start + i] = entry;
        }
    }
}

void resizePalette(WmfPalette& palette, ByteReader& in) {
    const std::size_t size = std::min<std::size_t>(in.u16(), maxPaletteEntries);
    palette.resize(size, qRgb(0, 0, 0));
}

QRgb resolveColour(WmfColourRef ref, const WmfPalette* palette) {
    // The whole high byte must match: 0x01000005 names entry 5, while 0x02000005 is the RGB colour
    // (5, 0, 0).
    if ((ref >> 24) == paletteIndexFlag) {
        const std::size_t index = ref & 0xFFFF;
        // A selected but empty palette gives black; only a null pointer reaches the default
        // colours.
        if (palette) {
            return index < palette->size() ? (*palette)[index] : qRgb(0, 0, 0);
        }
        return index < defaultPalette.size() ? defaultPalette[index] : qRgb(0, 0, 0);
    }
    return qRgb(static_cast<int>(ref & 0xFF), static_cast<int>(ref >> 8 & 0xFF),
                static_cast<int>(ref >> 16 & 0xFF));
}

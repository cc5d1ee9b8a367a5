/*
 * Turns GDI's raster operations into Qt composition modes. For pens and brushes rop2Paint gives a
 * single mode, with a replacement colour for black and white; for blits ternaryPasses takes the
 * index out of the DWORD and gives a list of passes, to be painted in order, each over the result
 * of the one before. In Qt's mode names the source is whatever is being painted, be it pen, brush,
 * pattern or bitmap, and the destination is what the device already holds.
 */
#include "pictures/metafile/wmf_raster_ops.h"

namespace {

using Operand = WmfRasterPass::Operand;
using Mode = QPainter::CompositionMode;

// The operation's index: its truth table over pattern (0xF0), source (0xCC) and
// destination (0xAA).
int ropIndex(quint32 rop) {
    return static_cast<int>(rop >> 16 & 0xFF);
}

bool usesPattern(int index) {
    // Bits 4 to 7 are the results for a pattern bit of 1, bits 0 to 3 the same cases for 0; equal
    // halves mean the pattern has no effect. 0xCC has C twice and needs no pattern, 0xF0 has F and
    // 0 and does.
    return (index >> 4 & 0x0F) != (index & 0x0F);
}

} // namespace

bool ropUsesSource(quint32 rop) {
    const int index = ropIndex(rop);
    // Bits 2, 3, 6 and 7 are the results for a source bit of 1; the shift lays them over their
    // partners for 0. For 0xCC the sides are 0x33 and 0, so the source counts; for 0xF0 both are
    // 0x30.
    return (index >> 2 & 0x33) != (index & 0x33);
}

WmfRop2Paint rop2Paint(WmfRop2 rop2) {
    switch (rop2) {
    case WmfRop2::Black:
        return {true, Mode::CompositionMode_SourceOver, qRgb(0, 0, 0)};
    case WmfRop2::White:
        return {true, Mode::CompositionMode_SourceOver, qRgb(255, 255, 255)};
    case WmfRop2::Nop:
        return {false, Mode::CompositionMode_SourceOver, std::nullopt};
    case WmfRop2::Not:
        return {true, Mode::RasterOp_NotDestination, std::nullopt};
    case WmfRop2::XorPen:
        return {true, Mode::RasterOp_SourceXorDestination, std::nullopt};
    case WmfRop2::NotXorPen:
        return {true, Mode::RasterOp_NotSourceXorDestination, std::nullopt};
    case WmfRop2::MaskPen:
        return {true, Mode::RasterOp_SourceAndDestination, std::nullopt};
    case WmfRop2::NotMaskPen:
        return {true, Mode::RasterOp_NotSourceOrNotDestination, std::nullopt};
    case WmfRop2::MergePen:
        return {true, Mode::RasterOp_SourceOrDestination, std::nullopt};
    case WmfRop2::NotMergePen:
        return {true, Mode::RasterOp_NotSourceAndNotDestination, std::nullopt};
    case WmfRop2::MaskNotPen:
        return {true, Mode::RasterOp_NotSourceAndDestination, std::nullopt};
    case WmfRop2::MaskPenNot:
        return {true, Mode::RasterOp_SourceAndNotDestination, std::nullopt};
    case WmfRop2::MergeNotPen:
        return {true, Mode::RasterOp_NotSourceOrDestination, std::nullopt};
    case WmfRop2::MergePenNot:
        return {true, Mode::RasterOp_SourceOrNotDestination, std::nullopt};
    case WmfRop2::NotCopyPen:
        return {true, Mode::RasterOp_NotSource, std::nullopt};
    case WmfRop2::CopyPen:
        break;
    }
    return {};
}

std::vector<WmfRasterPass> ternaryPasses(quint32 rop) {
    const int index = ropIndex(rop);
    switch (index) {
    case 0x00: // BLACKNESS
        return {{Operand::Black, Mode::CompositionMode_SourceOver}};
    case 0xFF: // WHITENESS
        return {{Operand::White, Mode::CompositionMode_SourceOver}};
    case 0xAA: // the destination as it is
        return {};
    case 0x55: // DSTINVERT
        // This mode ignores the painted colour, so black merely covers the area to invert.
        return {{Operand::Black, Mode::RasterOp_NotDestination}};
    case 0xF0: // PATCOPY
        return {{Operand::Pattern, Mode::CompositionMode_SourceOver}};
    case 0x0F: // NOT PATCOPY
        return {{Operand::Pattern, Mode::RasterOp_NotSource}};
    case 0x5A: // PATINVERT
        return {{Operand::Pattern, Mode::RasterOp_SourceXorDestination}};
    case 0xCC: // SRCCOPY
        return {{Operand::Source, Mode::CompositionMode_SourceOver}};
    case 0xEE: // SRCPAINT
        return {{Operand::Source, Mode::RasterOp_SourceOrDestination}};
    case 0x88: // SRCAND
        return {{Operand::Source, Mode::RasterOp_SourceAndDestination}};
    case 0x66: // SRCINVERT
        return {{Operand::Source, Mode::RasterOp_SourceXorDestination}};
    case 0x44: // SRCERASE
        return {{Operand::Source, Mode::RasterOp_SourceAndNotDestination}};
    case 0x33: // NOTSRCCOPY
        return {{Operand::Source, Mode::RasterOp_NotSource}};
    case 0x11: // NOTSRCERASE
        return {{Operand::Source, Mode::RasterOp_NotSourceAndNotDestination}};
    case 0xBB: // MERGEPAINT
        return {{Operand::Source, Mode::RasterOp_NotSourceOrDestination}};
    case 0x22: // the destination where the source is black: the mask half of a
               // transparent blit
        return {{Operand::Source, Mode::RasterOp_NotSourceAndDestination}};
    case 0xC0: // MERGECOPY
        return {{Operand::Pattern, Mode::CompositionMode_SourceOver},
                {Operand::Source, Mode::RasterOp_SourceAndDestination}};
    case 0xFB: // PATPAINT
        return {{Operand::Source, Mode::RasterOp_NotSourceOrDestination},
                {Operand::Pattern, Mode::RasterOp_SourceOrDestination}};
    case 0xB8: // the pattern where the source is black, the destination where it is white
        // The two XORs with the pattern cancel out where the source is white, giving the
        // destination back; where it is black the AND leaves 0 and the last pass puts the pattern
        // there. In indexes: 0xF0 xor 0xAA is 0x5A, and with 0xCC it is 0x48, xor 0xF0 it is 0xB8.
        return {{Operand::Pattern, Mode::RasterOp_SourceXorDestination},
                {Operand::Source, Mode::RasterOp_SourceAndDestination},
                {Operand::Pattern, Mode::RasterOp_SourceXorDestination}};
    case 0xE2: // the pattern where the source is white, the destination where it is black
        // The same steps with the source inverted: 0x5A and 0x33 is 0x12, xor 0xF0 it is 0xE2.
        return {{Operand::Pattern, Mode::RasterOp_SourceXorDestination},
                {Operand::Source, Mode::RasterOp_NotSourceAndDestination},
                {Operand::Pattern, Mode::RasterOp_SourceXorDestination}};
    default:
        break;
    }
    // The source is tested first, so an operation that takes both, such as 0xCA, copies the
    // bitmap, while 0xA0, which takes only the pattern, copies that.
    if (ropUsesSource(rop)) {
        return {{Operand::Source, Mode::CompositionMode_SourceOver}};
    }
    if (usesPattern(index)) {
        return {{Operand::Pattern, Mode::CompositionMode_SourceOver}};
    }
    return {};
}

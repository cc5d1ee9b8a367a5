/*
 * Builds a complete palette from a fixed table, one row per colour role, so the result does not
 * depend on the colours a default-constructed QPalette starts with. The loop copies each row into
 * the three colour groups by role, so the order of the rows does not matter.
 */
#include "widgets/light_palette.h"

#include <iterator>

namespace {

struct RoleColours {
    QPalette::ColorRole role;
    QRgb normal;   // the active and the inactive group
    QRgb disabled; // the disabled group
};

// Fusion's light palette as Qt draws it without any desktop theme.
constexpr RoleColours kLight[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::NoRole, 0xff000000, 0xff000000},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};
// Stops the build when the row count differs from the number of roles Qt defines; a role without a
// row would keep its default colour.
static_assert(std::size(kLight) == QPalette::NColorRoles);

} // namespace

QPalette lightPalette() {
    QPalette palette;
    for (const RoleColours& colours : kLight) {
        // fromRgba keeps the alpha byte, which the half-transparent placeholder text (0x80) needs.
        const QColor normal = QColor::fromRgba(colours.normal);
        palette.setColor(QPalette::Active, colours.role, normal);
        palette.setColor(QPalette::Inactive, colours.role, normal);
        palette.setColor(QPalette::Disabled, colours.role, QColor::fromRgba(colours.disabled));
    }
    return palette;
}

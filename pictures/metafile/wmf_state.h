#pragma once
// The device context a metafile's records change while it is parsed: the object table,
// the selected objects and the drawing settings, with SaveDC / RestoreDC.

#include "pictures/metafile/wmf_commands.h"
#include "pictures/metafile/wmf_palette.h"

#include <optional>
#include <set>
#include <variant>
#include <vector>

// An object the player does not draw with (an old-style bitmap, a brush it cannot
// read); it still takes a slot so later indices stay right.
struct WmfOtherObject {};

// A region object: its rectangles in logical units.
struct WmfRegion {
    std::vector<QRectF> rects;
};

using WmfObject =
    std::variant<WmfOtherObject, WmfPen, WmfBrush, WmfFont, WmfSharedPalette, WmfRegion>;

// Objects by index: a new object takes the lowest free slot, as GDI's handle table does.
class WmfObjectTable {
public:
    static constexpr std::size_t maxSlots = 65535;

    // False when the table is full; the object is then not created.
    bool add(WmfObject object);
    // Null for an index out of range or a free slot.
    const WmfObject* find(std::size_t index) const;
    void remove(std::size_t index);

private:
    std::vector<std::optional<WmfObject>> entries;
    std::set<std::size_t> freeSlots;
};

// Colours are kept as the records give them and resolved against the selected palette
// when a command is made.
struct WmfDcState {
    WmfPen pen;
    WmfBrush brush;
    WmfFont font;
    WmfColourRef textColour = 0;
    WmfColourRef backgroundColour = 0x00FFFFFF;
    bool opaqueBackground = true;
    int textAlign = 0;
    int charExtra = 0;
    // SetTextJustification: extra space spread over this many breaks.
    int breakExtra = 0;
    int breakCount = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    WmfRop2 rop2 = WmfRop2::CopyPen;
    WmfWindow window;
    std::shared_ptr<const WmfClip> clip;
    // Null for the default palette.
    WmfSharedPalette palette;
};

class WmfDcStack {
public:
    static constexpr std::size_t maxDepth = 4096;

    WmfDcState current;

    // False when the stack is full; nothing is saved then.
    bool save();
    // A negative level counts back from the top (-1 is the last save), a positive one
    // names a save by its number from the bottom (1 is the first). Returns the depth left
    // after the restore, or nullopt for a level that names no save.
    std::optional<std::size_t> restore(int level);
    std::size_t depth() const { return saved.size(); }

private:
    std::vector<WmfDcState> saved;
};

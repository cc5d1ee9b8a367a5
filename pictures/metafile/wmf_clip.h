#pragma once
// The clipping region of a metafile: the records that change it, the region objects
// they select, and the device region that a chain of changes comes to.

#include "pictures/metafile/wmf_commands.h"
#include "pictures/reading/byte_reader.h"

#include <QRegion>

#include <memory>
#include <unordered_map>
#include <vector>

// The rectangles of a CreateRegion record: its scans, or its bounds when it has none.
std::vector<QRectF> readRegion(ByteReader& in);

// The rectangle of IntersectClipRect and ExcludeClipRect (bottom, right, top, left).
QRectF readClipRect(ByteReader& in);

// A new clip: the change applied to the current one under the given window.
std::shared_ptr<const WmfClip> changeClip(std::shared_ptr<const WmfClip> current,
                                          WmfClip::Change change, std::vector<QRectF> area,
                                          QPointF offset, const WmfWindow& window);

// Device regions of clip chains for one target rectangle, each chain worked out once
// however many commands share it.
class WmfClipRegions {
public:
    explicit WmfClipRegions(const QRectF& target) : area(target) {}

    // The region the clip leaves inside the target, in the target's coordinates.
    const QRegion& regionOf(const WmfClip& clip);

private:
    QRegion deviceArea(const WmfClip& clip) const;
    QRegion apply(const WmfClip& clip, const QRegion* before) const;

    QRectF area;
    std::unordered_map<const WmfClip*, QRegion> known;
};

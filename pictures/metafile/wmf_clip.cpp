#include "pictures/metafile/wmf_clip.h"

#include "pictures/metafile/wmf_geometry.h"

#include <cmath>

namespace {

// GDI's clip rectangles hold their left and top edges and not their right and bottom
// ones; mapped to device pixels, each edge rounds to the nearest pixel boundary.
QRect deviceRect(const QTransform& map, const QRectF& logical) {
    const QRectF mapped = map.mapRect(logical).normalized();
    const auto edge = [](qreal value) {
        return static_cast<int>(std::lround(std::clamp(value, -1e7, 1e7)));
    };
    const int left = edge(mapped.left());
    const int top = edge(mapped.top());
    return QRect(left, top, edge(mapped.right()) - left, edge(mapped.bottom()) - top);
}

} // namespace

WmfClip::~WmfClip() {
    std::shared_ptr<const WmfClip> next = std::move(before);
    // Only a link that nothing else shares is released here; each one was made non-const
    // by changeClip, so taking its own link away is sound.
    while (next && next.use_count() == 1) {
        std::shared_ptr<const WmfClip> after = std::move(const_cast<WmfClip&>(*next).before);
        next = std::move(after);
    }
}

std::vector<QRectF> readRegion(ByteReader& in) {
    in.skip(10); // next in chain, object type, object count, region size
    const int scans = in.u16();
    in.u16(); // largest scan
    const qreal left = in.i16();
    const qreal top = in.i16();
    const qreal right = in.i16();
    const qreal bottom = in.i16();
    std::vector<QRectF> rects;
    for (int scan = 0; scan < scans && in.remaining() >= 8; ++scan) {
        const int count = in.u16();
        const qreal scanTop = in.i16();
        const qreal scanBottom = in.i16();
        for (int i = 0; i + 1 < count && in.remaining() >= 4; i += 2) {
            const qreal from = in.i16();
            const qreal to = in.i16();
            rects.push_back(rectBetween(from, scanTop, to, scanBottom));
        }
        if (in.remaining() >= 2) {
            in.u16(); // the count again
        }
    }
    if (scans == 0) {
        rects.push_back(rectBetween(left, top, right, bottom));
    }
    return rects;
}

QRectF readClipRect(ByteReader& in) {
    const qreal bottom = in.i16();
    const qreal right = in.i16();
    const qreal top = in.i16();
    const qreal left = in.i16();
    return rectBetween(left, top, right, bottom);
}

std::shared_ptr<const WmfClip> changeClip(std::shared_ptr<const WmfClip> current,
                                          WmfClip::Change change, std::vector<QRectF> area,
                                          QPointF offset, const WmfWindow& window) {
    if (change == WmfClip::Change::Select) {
        current.reset();
    } else if (change == WmfClip::Change::Offset && !current) {
        // Moving no clip at all leaves no clip.
        return current;
    }
    auto clip = std::make_shared<WmfClip>();
    clip->change = change;
    clip->area = std::move(area);
    clip->offset = offset;
    clip->window = window;
    clip->before = std::move(current);
    return clip;
}

QRegion WmfClipRegions::deviceArea(const WmfClip& clip) const {
    const QTransform map = windowToTarget(clip.window, area);
    QRegion region;
    if (!map.isInvertible()) {
        return region;
    }
    for (const QRectF& rect : clip.area) {
        region += deviceRect(map, rect);
    }
    return region;
}

QRegion WmfClipRegions::apply(const WmfClip& clip, const QRegion* before) const {
    const QRegion whole(area.toAlignedRect());
    const QRegion& current = before ? *before : whole;
    switch (clip.change) {
    case WmfClip::Change::Intersect:
        return current & deviceArea(clip);
    case WmfClip::Change::Exclude:
        return current - deviceArea(clip);
    case WmfClip::Change::Select:
        return whole & deviceArea(clip);
    case WmfClip::Change::Offset: {
        const QTransform map = windowToTarget(clip.window, area);
        const QPointF moved(clip.offset.x() * map.m11(), clip.offset.y() * map.m22());
        if (!std::isfinite(moved.x()) || !std::isfinite(moved.y())) {
            return current;
        }
        return current.translated(static_cast<int>(std::lround(std::clamp(moved.x(), -1e7, 1e7))),
                                  static_cast<int>(std::lround(std::clamp(moved.y(), -1e7, 1e7))));
    }
    }
    return current;
}

const QRegion& WmfClipRegions::regionOf(const WmfClip& clip) {
    // Chains can be long, so they are walked back to the first change already worked out
    // and then forward, without recursion.
    std::vector<const WmfClip*> pending;
    const WmfClip* node = &clip;
    while (node && !known.contains(node)) {
        pending.push_back(node);
        node = node->change == WmfClip::Change::Select ? nullptr : node->before.get();
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        const WmfClip* change = *it;
        const WmfClip* before =
            change->change == WmfClip::Change::Select ? nullptr : change->before.get();
        known[change] = apply(*change, before ? &known.at(before) : nullptr);
    }
    return known.at(&clip);
}

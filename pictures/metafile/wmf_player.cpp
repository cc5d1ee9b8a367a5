/*
 * Draws a parsed metafile by replaying its commands onto a painter. WmfGraphic::draw clips to the
 * target, saves the painter twice and hands the commands in order to a Replay, directly or through
 * drawOverBackdrops when the picture reads its destination. Replay::run sets the window mapping,
 * clip and background for a command, then std::visit picks the play overload for its body. Those
 * overloads share the painter and the current position; the ones that set a composition mode put
 * SourceOver back, because the flood fill draws its layer without setting one.
 */
#include "pictures/metafile/wmf_player.h"

#include "pictures/metafile/wmf_backdrop.h"
#include "pictures/metafile/wmf_clip.h"
#include "pictures/metafile/wmf_geometry.h"
#include "pictures/metafile/wmf_paint_tools.h"
#include "pictures/metafile/wmf_raster_ops.h"
#include "pictures/metafile/wmf_text_painter.h"

#include <QPixmap>

#include <cmath>

namespace {

constexpr int maxFloodFills = 256;

// Replays the commands in order; only the current position and the clip worked out for
// the target live from one command to the next.
class Replay {
public:
    Replay(QPainter& device, const QRectF& area)
        : painter(device), target(area), base(device.transform()), clips(area) {}

    void run(const WmfCommand& command) {
        map = windowToTarget(command.window, target);
        if (!map.isInvertible()) {
            return;
        }
        // The clip comes before the background and the transform because useClip may restore the
        // painter, which would undo both.
        useClip(command.clip.get());
        painter.setBackgroundMode(command.background.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.setBackground(QColor::fromRgb(command.background.colour));
        std::visit([this, &command](const auto& body) { play(command, body); }, command.body);
    }

private:
    void useLogical() { painter.setTransform(map * base); }

    // Device pixels to a logical unit, the smaller of the two directions.
    qreal deviceScale() const {
        // Qt multiplies row vectors, so map applies first and base second. The lengths are those
        // of a logical step in x and in y: a 1000 by 1000 window on a 500 by 250 target, with no
        // scaling in base, gives 0.5 and 0.25, and 0.25 is returned.
        const QTransform device = map * base;
        return std::min(std::hypot(device.m11(), device.m12()),
                        std::hypot(device.m21(), device.m22()));
    }

    // The painter's state saved by draw() holds the target's own clip; each new clip of
    // the picture goes back to it and narrows it.
    void useClip(const WmfClip* clip) {
        // Compares addresses, not contents, so a run of commands sharing one clip object sets it
        // once. Null means that only the target's own clip is in force, which is also the starting
        // state.
        if (clip == appliedClip) {
            return;
        }
        // restore() drops the previous clip with everything else set since, and the save() right
        // after it keeps one state on the stack for the next change and for the restores in
        // draw().
        painter.restore();
        painter.save();
        appliedClip = clip;
        if (clip) {
            painter.setTransform(base);
            painter.setClipRegion(clips.regionOf(*clip), Qt::IntersectClip);
        }
    }

    // Pens and brushes under SetROP2's mode; false when the mode draws nothing.
    bool useRop2(WmfRop2 rop2, QPen& pen, QBrush& brush) {
        const WmfRop2Paint paint = rop2Paint(rop2);
        if (!paint.draws) {
            return false;
        }
        // Only black and white bring a colour. A pen or brush that draws nothing stays that way, a
        // hatch keeps its style, and a texture becomes solid because a brush made from a colour
        // and a style has no image.
        if (paint.colour) {
            if (pen.style() != Qt::NoPen) {
                pen.setColor(QColor::fromRgb(*paint.colour));
            }
            if (brush.style() != Qt::NoBrush) {
                const Qt::BrushStyle style =
                    brush.style() == Qt::TexturePattern ? Qt::SolidPattern : brush.style();
                brush = QBrush(QColor::fromRgb(*paint.colour), style);
            }
        }
        painter.setCompositionMode(paint.mode);
        return true;
    }

    void play(const WmfCommand& command, const WmfShape& shape) {
        useLogical();
        QPen pen = toQPen(shape.pen, deviceScale());
        QBrush brush = shape.brush ? toQBrush(*shape.brush, map) : QBrush(Qt::NoBrush);
        if (!useRop2(command.rop2, pen, brush)) {
            return;
        }
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawPath(shape.path);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void play(const WmfCommand&, const WmfMoveTo& move) { position = move.to; }
    void play(const WmfCommand& command, const WmfLineTo& line) {
        useLogical();
        QPen pen = toQPen(line.pen, deviceScale());
        QBrush none(Qt::NoBrush);
        if (useRop2(command.rop2, pen, none)) {
            painter.setPen(pen);
            painter.drawLine(position, line.to);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        // The position moves even when the mode draws nothing, so the next line still starts at
        // this end point.
        position = line.to;
    }
    void play(const WmfCommand& command, const WmfText& text) {
        painter.setTransform(base);
        paintText(painter, map, text, command.background, position);
    }
    void play(const WmfCommand&, const WmfImage& image) {
        const QRectF& to = image.target;
        // The target's size may be negative, which mirrors the bitmap: a width of -100 for 50
        // pixels gives a factor of -2, running leftwards from left(). fillRect gets the normalized
        // rectangle instead.
        const QTransform imageToLogical(to.width() / image.image.width(), 0, 0,
                                        to.height() / image.image.height(), to.left(), to.top());
        for (const WmfRasterPass& pass : image.passes) {
            painter.setCompositionMode(pass.mode);
            if (pass.operand == WmfRasterPass::Operand::Source) {
                painter.setTransform(imageToLogical * map * base);
                painter.drawImage(QPointF(0, 0), image.image);
            } else {
                useLogical();
                painter.fillRect(to.normalized(), passBrush(pass, image.pattern));
            }
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void play(const WmfCommand&, const WmfFill& fill) {
        useLogical();
        for (const WmfRasterPass& pass : fill.passes) {
            painter.setCompositionMode(pass.mode);
            painter.fillRect(fill.rect, passBrush(pass, fill.brush));
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void play(const WmfCommand&, const WmfFloodFill& fill) {
        // The fill reads what is drawn so far, so it works where the device's pixels can be
        // read: images, and pixmaps through a copy. Each one reads the whole target, so a
        // file of very many is drawn with its first ones only.
        if (floodsLeft == 0) {
            return;
        }
        // The budget belongs to one Replay, and a fill counts against it even if it ends up
        // drawing nothing.
        --floodsLeft;
        QPaintDevice* device = painter.device();
        QImage copy;
        const QImage* pixels = nullptr;
        if (device && device->devType() == QInternal::Image) {
            pixels = static_cast<const QImage*>(device);
        } else if (device && device->devType() == QInternal::Pixmap) {
            copy = static_cast<const QPixmap*>(device)->toImage();
            pixels = &copy;
        }
        if (!pixels || pixels->isNull()) {
            return;
        }
        // With a ratio of 2 and no scaling in base, a 100 by 50 target is 200 by 100 real pixels.
        // The search and the layer use those pixels, and start is measured from the image's
        // corner, not from that of bounds.
        const qreal ratio = pixels->devicePixelRatio();
        const QTransform toPixels = map * base * QTransform::fromScale(ratio, ratio);
        const QRect bounds =
            (base * QTransform::fromScale(ratio, ratio)).mapRect(target).toAlignedRect() &
            pixels->rect();
        const QPoint start = toPixels.map(fill.at).toPoint();
        const QImage layer = floodLayer(*pixels, bounds, start, fill, toPixels);
        if (layer.isNull()) {
            return;
        }
        painter.save();
        // The layer is already in real pixels, so only the ratio is undone and its pixels land one
        // to one; the clip stays in force.
        painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.drawImage(bounds.topLeft(), layer);
        painter.restore();
    }
    // The brush where the fill reaches, transparent elsewhere; null when it reaches nothing.
    QImage floodLayer(const QImage& pixels, const QRect& bounds, QPoint start,
                      const WmfFloodFill& fill, const QTransform& toPixels) const {
        // Empty bounds contain no point, so a target wholly outside the image leaves here too.
        if (!bounds.contains(start)) {
            return {};
        }
        const QImage source = pixels.copy(bounds).convertToFormat(QImage::Format_RGB32);
        const QRgb colour = fill.colour & 0xFFFFFF;
        const QPoint corner = bounds.topLeft();
        // Compares 24-bit colours without alpha. With colour 0xFF0000 a surface fill spreads over
        // red pixels, while the other kind spreads until it meets red.
        const auto inside = [&source, colour, &fill, corner](int x, int y) {
            const bool same = (source.pixel(x - corner.x(), y - corner.y()) & 0xFFFFFF) == colour;
            return fill.surface ? same : !same;
        };
        if (!inside(start.x(), start.y())) {
            return {};
        }
        const int width = bounds.width();
        // One byte per pixel of bounds, row by row. With bounds at (10, 20) and 100 wide, mark(12,
        // 21) is entry 1 * 100 + 2 = 102.
        std::vector<quint8> reached(static_cast<std::size_t>(width) * bounds.height(), 0);
        const auto mark = [&](int x, int y) -> quint8& {
            return reached[static_cast<std::size_t>(y - bounds.top()) * width +
                           static_cast<std::size_t>(x - bounds.left())];
        };
        std::vector<QPoint> pending{start};
        while (!pending.empty()) {
            const QPoint seed = pending.back();
            pending.pop_back();
            // A pixel can be queued more than once, and seeds are queued without a look at their
            // colour, so both tests are made here. Each accepted seed marks at least its own
            // pixel, so the loop ends.
            if (mark(seed.x(), seed.y()) || !inside(seed.x(), seed.y())) {
                continue;
            }
            // The run of the row through the seed, then seeds above and below it.
            int left = seed.x();
            // The bounds test must come first, since mark and inside index without checking.
            while (left > bounds.left() && !mark(left - 1, seed.y()) &&
                   inside(left - 1, seed.y())) {
                --left;
            }
            int right = seed.x();
            while (right < bounds.right() && !mark(right + 1, seed.y()) &&
                   inside(right + 1, seed.y())) {
                ++right;
            }
            for (int x = left; x <= right; ++x) {
                mark(x, seed.y()) = 1;
                for (const int y : {seed.y() - 1, seed.y() + 1}) {
                    if (y >= bounds.top() && y <= bounds.bottom() && !mark(x, y)) {
                        pending.emplace_back(x, y);
                    }
                }
            }
        }
        QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter brushPainter(&layer);
            // The picture's mapping, moved to the layer's corner, puts the brush where it would
            // lie on the device. Mapping the layer's rectangle back through the inverse makes the
            // fill cover all of it, which is one reason run() skips a mapping that cannot be
            // inverted.
            const QTransform shifted =
                toPixels * QTransform::fromTranslate(-bounds.left(), -bounds.top());
            brushPainter.setTransform(shifted);
            brushPainter.fillRect(shifted.inverted().mapRect(QRectF(layer.rect())),
                                  toQBrush(fill.brush, map));
        }
        for (int y = 0; y < layer.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
            for (int x = 0; x < layer.width(); ++x) {
                // Zero is fully transparent in this format, so pixels the fill did not reach leave
                // the device as it was.
                if (!reached[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]) {
                    line[x] = 0;
                }
            }
        }
        return layer;
    }
    void play(const WmfCommand&, const WmfSavePosition&) { saved.push_back(position); }
    void play(const WmfCommand&, const WmfRestorePosition& restore) {
        // depth is the number of saves that stay. With positions A, B and C saved, depth 1 returns
        // to B and keeps A; a depth at or beyond the stack's size changes nothing.
        if (restore.depth < saved.size()) {
            position = saved[restore.depth];
            saved.resize(restore.depth);
        }
    }

    QBrush passBrush(const WmfRasterPass& pass, const WmfBrush& pattern) const {
        switch (pass.operand) {
        case WmfRasterPass::Operand::Black:
            return QBrush(Qt::black);
        case WmfRasterPass::Operand::White:
            return QBrush(Qt::white);
        default:
            return toQBrush(pattern, map);
        }
    }

    QPainter& painter;
    QRectF target;
    QTransform base;
    QTransform map;
    // In logical units, starting at (0, 0); a change of window does not convert it.
    QPointF position;
    std::vector<QPointF> saved;
    WmfClipRegions clips;
    const WmfClip* appliedClip = nullptr;
    int floodsLeft = maxFloodFills;
};

} // namespace

void WmfGraphic::draw(QPainter& painter, const QRectF& target) const {
    if (target.isEmpty()) {
        return;
    }
    // Each call builds a new Replay, so the position, the clip and the flood fill budget start
    // afresh for whichever painter is passed in.
    const auto replayAll = [this, &target](QPainter& onto) {
        onto.save();
        onto.setClipRect(target, Qt::IntersectClip);
        // The state with the target's clip, to which each change of the picture's clip
        // returns.
        onto.save();
        {
            Replay replay(onto, target);
            for (const WmfCommand& command : picture.commands) {
                replay.run(command);
            }
        }
        onto.restore();
        onto.restore();
    };
    if (picture.readsDestination) {
        drawOverBackdrops(painter, target, replayAll);
    } else {
        replayAll(painter);
    }
}

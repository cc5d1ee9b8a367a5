/*
 * Draws a parsed metafile into a target rectangle by replaying its commands. draw() clips to the
 * target and passes each command to Replay, which works out the window mapping anew and picks the
 * play() that fits the command's body. Lines and some texts start where an earlier command left
 * the current position, so the order matters.
 */
#include "pictures/wmf_player.h"

#include "pictures/wmf_paint_tools.h"
#include "pictures/wmf_text_painter.h"

namespace {

// Maps the window's origin to the target's top left corner and its extent to the target's size.
// With origin 100, extent 200 and a target 50 wide at 10, the scale is 0.25 and x = 300 lands at
// 60.
QTransform windowToTarget(const WmfWindow& window, const QRectF& target) {
    const qreal scaleX = target.width() / window.extent.width();
    const qreal scaleY = target.height() / window.extent.height();
    return QTransform(scaleX, 0, 0, scaleY, target.left() - window.origin.x() * scaleX,
                      target.top() - window.origin.y() * scaleY);
}

// Replays the commands in order; only the current position lives from one command to
// the next.
class Replay {
public:
    Replay(QPainter& device, const QRectF& area)
        : painter(device), target(area), base(device.transform()) {}

    void run(const WmfCommand& command) {
        map = windowToTarget(command.window, target);
        if (!map.isInvertible()) {
            return;
        }
        painter.setBackgroundMode(command.background.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.setBackground(QColor::fromRgb(command.background.colour));
        std::visit([this, &command](const auto& body) { play(command, body); }, command.body);
    }

private:
    // Qt applies the left factor first: logical units go to the target, then through the transform
    // the painter had on entry.
    void useLogical() { painter.setTransform(map * base); }

    void play(const WmfCommand&, const WmfShape& shape) {
        useLogical();
        painter.setPen(toQPen(shape.pen));
        painter.setBrush(shape.brush ? toQBrush(*shape.brush, map) : QBrush(Qt::NoBrush));
        painter.drawPath(shape.path);
    }
    void play(const WmfCommand&, const WmfMoveTo& move) { position = move.to; }
    void play(const WmfCommand&, const WmfLineTo& line) {
        useLogical();
        painter.setPen(toQPen(line.pen));
        painter.drawLine(position, line.to);
        position = line.to;
    }
    void play(const WmfCommand& command, const WmfText& text) {
        // Text gets the mapping as an argument instead of through the painter. position goes along
        // for text with TA_UPDATECP, which starts there and moves it.
        painter.setTransform(base);
        paintText(painter, map, text, command.background, position);
    }
    void play(const WmfCommand&, const WmfImage& image) {
        const QRectF& to = image.target;
        // Stretches the pixel grid over the logical target: a 100-pixel image on a target 50 wide
        // at 20 ends at 70. A negative width gives a negative scale, hence the mirroring.
        const QTransform imageToLogical(to.width() / image.image.width(), 0, 0,
                                        to.height() / image.image.height(), to.left(), to.top());
        painter.setTransform(imageToLogical * map * base);
        painter.setCompositionMode(image.mode);
        painter.drawImage(QPointF(0, 0), image.image);
        // Shapes, lines and text set no mode of their own, so the image's must not stay behind.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void play(const WmfCommand&, const WmfFill& fill) {
        useLogical();
        painter.setCompositionMode(fill.mode);
        painter.fillRect(fill.rect, toQBrush(fill.brush, map));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void play(const WmfCommand&, const WmfSavePosition&) { saved.push_back(position); }
    void play(const WmfCommand&, const WmfRestorePosition& restore) {
        // A depth that is not on the stack is ignored. With three positions saved and depth 1,
        // saved[1] becomes current and one entry remains.
        if (restore.depth < saved.size()) {
            position = saved[restore.depth];
            saved.resize(restore.depth);
        }
    }

    QPainter& painter;
    QRectF target;
    QTransform base;
    QTransform map;
    QPointF position;
    std::vector<QPointF> saved;
};

} // namespace

void WmfGraphic::draw(QPainter& painter, const QRectF& target) const {
    if (target.isEmpty()) {
        return;
    }
    painter.save();
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(target, Qt::IntersectClip);
    Replay replay(painter, target);
    for (const WmfCommand& command : picture.commands) {
        replay.run(command);
    }
    painter.restore();
}

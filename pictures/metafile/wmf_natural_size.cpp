/*
 * Works out how many pixels a metafile should take up from its mapping mode, its window extent or
 * the things it draws. pixelsPerUnit gives the scale of a logical unit, and fitted applies such a
 * scale to a logical size and limits the result. drawnBounds estimates a logical rectangle from
 * the commands themselves, using textBounds for text because no font is measured here. The
 * functions keep no state between calls.
 */
#include "pictures/metafile/wmf_natural_size.h"

#include "pictures/metafile/wmf_records.h"

#include <cmath>

namespace wmf_size {

namespace {

constexpr double screenDpi = 96;

// The rectangle a text covers: its cell from the reference point, about half an em per
// character, placed by the alignment.
QRectF textBounds(const WmfText& text) {
    const qreal height = text.font.height == 0 ? 12 : std::abs(text.font.height);
    qreal width = 0;
    if (text.advances.empty()) {
        // With a height of 20, five characters come to 20 * 0.6 * 5 = 60 units.
        width = height * 0.6 * static_cast<qreal>(text.text.size());
    } else {
        for (int advance : text.advances) {
            width += advance;
        }
    }
    const int horizontal = text.align & wmf::TaHorizontalMask;
    const qreal left = horizontal == wmf::TaCenter  ? -width / 2
                       : horizontal == wmf::TaRight ? -width
                                                    : 0;
    const int vertical = text.align & wmf::TaVerticalMask;
    // About four fifths of the height is taken to lie above the baseline: at height 20 the top is
    // 16 units above the reference point.
    const qreal top = vertical == wmf::TaBaseline ? -height * 0.8
                      : vertical == wmf::TaBottom ? -height
                                                  : 0;
    return QRectF(text.origin + QPointF(left, top), QSizeF(width, height)).normalized();
}

} // namespace

double pixelsPerUnit(std::optional<int> mapMode, std::optional<QSizeF> extent) {
    // No mapping mode becomes 0, which matches no case and so is sized by the extent like the
    // isotropic and anisotropic modes.
    switch (mapMode.value_or(0)) {
    case wmf::MmLoMetric:
        return screenDpi / 254;
    case wmf::MmHiMetric:
        return screenDpi / 2540;
    case wmf::MmLoEnglish:
        return screenDpi / 100;
    case wmf::MmHiEnglish:
        return screenDpi / 1000;
    case wmf::MmTwips:
        return screenDpi / twipsPerInch;
    case wmf::MmText:
        return 1;
    default:
        break;
    }
    if (!extent) {
        return 1;
    }
    // Extents may be negative to flip an axis, so only their size counts. An extent of 14400 by
    // -7200 gives 1/15 pixel per unit, or 960 by 480 pixels; with a longer side of 1439 a unit
    // stays one pixel.
    const double longer = std::max(std::abs(extent->width()), std::abs(extent->height()));
    return longer >= twipsPerInch ? screenDpi / twipsPerInch : 1;
}

QSize fitted(QSizeF logical, double pixelsPerUnit) {
    double width = std::abs(logical.width()) * pixelsPerUnit;
    double height = std::abs(logical.height()) * pixelsPerUnit;
    // Taken once before either side changes, so both shrink by the same factor: 4096 by 2048
    // becomes 1024 by 512.
    const double longer = std::max(width, height);
    if (longer > screenSide) {
        width *= screenSide / longer;
        height *= screenSide / longer;
    }
    const auto side = [](double value) {
        // Clamping after rounding keeps thin pictures visible: 5000 by 1 shrinks to a height of
        // about 0.2, which rounds to 0 and is raised to 1.
        return static_cast<int>(std::clamp(std::lround(value), 1L, static_cast<long>(screenSide)));
    };
    return QSize(side(width), side(height));
}

QRectF drawnBounds(const std::vector<WmfCommand>& commands) {
    QRectF bounds;
    const auto add = [&bounds](const QRectF& rect) {
        // A mirrored image has a negative width or height, which must be turned positive before
        // rectangles are joined.
        const QRectF area = rect.normalized();
        bounds = bounds.isNull() ? area : bounds.united(area);
    };
    for (const WmfCommand& command : commands) {
        // The extent is null only when both its sides are zero, so a command made under a window
        // with either side set is left out.
        if (!command.window.extent.isNull()) {
            continue;
        }
        std::visit(
            [&add](const auto& body) {
                using Body = std::decay_t<decltype(body)>;
                if constexpr (std::is_same_v<Body, WmfShape>) {
                    // A stroke is centred on its path, so a pen 10 units wide reaches 5 units
                    // beyond it on each side.
                    const qreal half = body.pen.width / 2.0;
                    add(body.path.boundingRect().adjusted(-half, -half, half, half));
                } else if constexpr (std::is_same_v<Body, WmfMoveTo>) {
                    add(QRectF(body.to, QSizeF(0, 0)));
                } else if constexpr (std::is_same_v<Body, WmfLineTo>) {
                    add(QRectF(body.to, QSizeF(0, 0)));
                } else if constexpr (std::is_same_v<Body, WmfText>) {
                    add(textBounds(body));
                } else if constexpr (std::is_same_v<Body, WmfImage>) {
                    add(body.target);
                } else if constexpr (std::is_same_v<Body, WmfFill>) {
                    add(body.rect);
                }
            },
            command.body);
    }
    return bounds;
}

} // namespace wmf_size

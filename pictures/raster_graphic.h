#pragma once

#include "platform/graphic.h"

#include <QImage>

// A bitmap or icon: an image drawn scaled into the target, transparency kept.
class RasterGraphic final : public Graphic {
public:
    explicit RasterGraphic(QImage decoded) : picture(std::move(decoded)) {}

    QSize naturalSize() const override { return picture.size(); }
    void draw(QPainter& painter, const QRectF& target) const override;
    const QImage& image() const { return picture; }

private:
    QImage picture;
};

#pragma once

#include "pictures/metafile/wmf_commands.h"
#include "widgets/graphic.h"

// A metafile, parsed once at load. draw() replays its commands, mapping each command's
// logical window onto the target rectangle, so drawing into a larger or smaller target
// stretches the picture.
class WmfGraphic final : public Graphic {
public:
    explicit WmfGraphic(WmfPicture parsed) : picture(std::move(parsed)) {}

    QSize naturalSize() const override { return picture.naturalSize; }
    void draw(QPainter& painter, const QRectF& target) const override;
    const WmfPicture& commands() const { return picture; }

private:
    WmfPicture picture;
};

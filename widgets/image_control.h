#pragma once
// Shows one picture in the placement its centre and stretch flags choose (see
// image_placement.h). The picture is rendered once into a cached pixmap for the current
// size, flags and screen; a repaint only copies that pixmap, so a metafile is not played
// again for every paint. Without a picture the control draws nothing and its parent
// shows through. Once rendered, a picture larger than the control is asked to release its
// decoded pixels (Graphic::releaseDecoded), so only the rendering stays in memory.

#include "widgets/graphic.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class ImageControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool center READ center WRITE setCenter)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

public:
    explicit ImageControl(QWidget* parent = nullptr);

    std::shared_ptr<const Graphic> graphic() const { return picture; }
    // Shows graphic in place of the current picture; nullptr empties the control.
    void setGraphic(std::shared_ptr<const Graphic> graphic);

    bool center() const { return centred; }
    void setCenter(bool on);
    bool stretch() const { return stretched; }
    void setStretch(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void invalidate();
    void render(qreal pixelRatio);

    std::shared_ptr<const Graphic> picture;
    bool centred = false;
    bool stretched = false;
    QPixmap cache;
    bool cacheValid = false;
};

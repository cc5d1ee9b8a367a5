// Draws metafiles with the program's player into PNG files, for looking at them beside a
// reference renderer (scripts/wmf_contact_sheet.sh puts both on one sheet).
//   wmf_render OUT_DIR FILE...
// For each FILE writes OUT_DIR/NAME.png, the picture at its natural size on white, and
// OUT_DIR/NAME.pane.png, the picture pane's three placements (top corner, centre,
// stretch) side by side. A file that does not load is reported and skipped.

#include "pictures/picture_loader.h"
#include "widgets/image_placement.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr QSize paneSize(103, 167);
constexpr int gap = 4;

QImage paneStrip(const Graphic& graphic) {
    QImage strip(paneSize.width() * 3 + gap * 2, paneSize.height(), QImage::Format_RGB32);
    strip.fill(Qt::darkGray);
    for (int placement = 0; placement < 3; ++placement) {
        QImage pane(paneSize, QImage::Format_ARGB32_Premultiplied);
        pane.fill(QColor(0xF0, 0xF0, 0xF0));
        {
            QPainter painter(&pane);
            painter.setClipRect(pane.rect());
            const QRect place =
                placeGraphic(paneSize, graphic.naturalSize(), placement == 1, placement == 2);
            graphic.draw(painter, QRectF(place));
        }
        QPainter(&strip).drawImage(placement * (paneSize.width() + gap), 0, pane);
    }
    return strip;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: wmf_render OUT_DIR FILE...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QString name = QFileInfo(path).completeBaseName();
        try {
            const auto graphic = loadPicture(path);
            const QSize size = graphic->naturalSize().boundedTo(QSize(2048, 2048));
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                graphic->draw(painter, QRectF(QPointF(0, 0), QSizeF(graphic->naturalSize())));
            }
            image.save(out + "/" + name + ".png");
            paneStrip(*graphic).save(out + "/" + name + ".pane.png");
            std::printf("%s %dx%d\n", qPrintable(name), graphic->naturalSize().width(),
                        graphic->naturalSize().height());
        } catch (const std::exception& error) {
            std::printf("%s FAILED: %s\n", qPrintable(name), error.what());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

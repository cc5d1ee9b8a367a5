// Decodes the input as a picture of one kind (FUZZ_PICTURE_KIND) and draws the result at
// its natural size and stretched, so the replay of metafile commands is exercised too.
// Only PictureLoadError may come out of a load; anything else is a finding.

#include "pictures/picture_loader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

// Leaks are looked for after every input, where a leak of ours shows. The check at exit is
// left out: Qt's font caches, filled by text drawn at many sizes and shapes, are still held
// by the application object when that check runs.
extern "C" const char* __asan_default_options() {
    return "leak_check_at_exit=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text in metafiles needs fonts, and fonts need an application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const Graphic> graphic;
    try {
        graphic = decodePicture(PictureKind::FUZZ_PICTURE_KIND,
                                QByteArrayView(data, static_cast<qsizetype>(size)));
    } catch (const PictureLoadError&) {
        return 0;
    }
    QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    graphic->draw(painter, QRectF(QPointF(0, 0), QSizeF(graphic->naturalSize())));
    graphic->draw(painter, QRectF(4, 4, 40, 30));
    return 0;
}

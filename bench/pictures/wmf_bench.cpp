// Decode and draw time of metafiles at the picture pane's size (103 x 167), stretched into
// the pane as placement 2 draws them and at natural size as placement 0 does.
//   bench_wmf [benchmark flags] FILE...
// The files come from the command line (for instance the largest of a corpus); each gets
// one benchmark per placement. The target is under 50 ms per file.

#include "pictures/picture_loader.h"
#include "widgets/image_placement.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>

namespace {

constexpr QSize paneSize(103, 167);

void decodeAndDraw(benchmark::State& state, const QByteArray& bytes, bool stretch) {
    QImage pane(paneSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto graphic = decodePicture(PictureKind::Metafile, bytes);
        pane.fill(Qt::white);
        QPainter painter(&pane);
        painter.setClipRect(pane.rect());
        graphic->draw(painter,
                      QRectF(placeGraphic(paneSize, graphic->naturalSize(), false, stretch)));
        painter.end();
        benchmark::DoNotOptimize(pane.constBits());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_wmf [benchmark flags] FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        const QByteArray bytes = file.readAll();
        const std::string name = QFileInfo(file).fileName().toStdString();
        for (const bool stretch : {false, true}) {
            benchmark::RegisterBenchmark(
                (name + (stretch ? "/stretched" : "/natural")).c_str(),
                [bytes, stretch](benchmark::State& state) { decodeAndDraw(state, bytes, stretch); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

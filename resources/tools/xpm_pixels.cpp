// Build-time tool: reads XPM files with Qt's own reader and writes them out as C++ arrays
// of their pixels, so that the program shows its pictures without reading any picture
// format at run time.
//   xpm_pixels OUTPUT.inc SOURCE_DIR FILE...
// FILE is a path under SOURCE_DIR as resources.qrc names it; the picture is known at run
// time by ":/FILE".

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: xpm_pixels OUTPUT.inc SOURCE_DIR FILE...\n");
        return 2;
    }
    const QCoreApplication application(argc, argv);
    QString arrays;
    QString entries;
    QTextStream out(&arrays);
    QTextStream table(&entries);
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        const QString path = QString::fromLocal8Bit(argv[2]) + u'/' + file;
        const QImage read(path, "XPM");
        if (read.isNull()) {
            std::fprintf(stderr, "xpm_pixels: %s does not read as XPM\n", qPrintable(path));
            return 1;
        }
        // A picture with transparent pixels keeps its alpha; the others are opaque RGB.
        const bool alpha = read.hasAlphaChannel();
        const QImage image =
            read.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const QString id = QStringLiteral("kPicture%1").arg(i - 3);
        out << "alignas(4) constexpr quint32 " << id << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                out << ((x + y * image.width()) % 8 == 0 ? "\n    " : " ")
                    << QStringLiteral("0x%1,").arg(row[x], 8, 16, QLatin1Char('0'));
            }
        }
        out << "\n};\n";
        table << "    {\":/" << file << "\", " << id << ", " << image.width() << ", "
              << image.height() << ", " << (alpha ? "true" : "false") << "},\n";
    }
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "xpm_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    const QString text =
        QStringLiteral("// Made by resources/tools/xpm_pixels from the XPM files of "
                       "resources.qrc.\nnamespace {\n") +
        arrays +
        QStringLiteral("struct PictureEntry {\n    const char* path;\n    const quint32* pixels;\n"
                       "    int width;\n    int height;\n    bool alpha;\n};\n"
                       "constexpr PictureEntry kPictureEntries[] = {\n") +
        entries + QStringLiteral("};\n} // namespace\n");
    output.write(text.toUtf8());
    return output.error() == QFile::NoError ? 0 : 1;
}

#include "tests/support/ico_writer.h"

#include "tests/support/bmp_writer.h"

QByteArray writeIco(const QList<IcoImage>& images) {
    QByteArray out;
    appendU16(out, 0);
    appendU16(out, 1);
    appendU16(out, static_cast<unsigned>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const IcoImage& image : images) {
        appendU8(out, static_cast<unsigned>(image.width & 0xFF));
        appendU8(out, static_cast<unsigned>(image.height & 0xFF));
        appendU8(out, 0);
        appendU8(out, 0);
        appendU16(out, 1);
        appendU16(out, 32);
        appendU32(out, image.bytesInRes.value_or(static_cast<quint32>(image.data.size())));
        appendU32(out, image.offset.value_or(offset));
        offset += static_cast<quint32>(image.data.size());
    }
    for (const IcoImage& image : images) {
        out += image.data;
    }
    return out;
}

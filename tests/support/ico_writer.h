#pragma once
// Writes .ico files around given images for the icon tests.

#include <QByteArray>
#include <QList>

#include <optional>

struct IcoImage {
    // The directory's width and height; 256 is written as 0.
    int width = 0;
    int height = 0;
    // A bitmap with AND mask (writeDib with iconMask) or a PNG stream, laid out after the
    // directory in the order of the images.
    QByteArray data;
    // What the directory says instead of the data's true byte count and place.
    std::optional<quint32> bytesInRes = std::nullopt;
    std::optional<quint32> offset = std::nullopt;
};

QByteArray writeIco(const QList<IcoImage>& images);

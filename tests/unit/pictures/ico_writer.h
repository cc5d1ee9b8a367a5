#pragma once
// Writes .ico files around given images for the icon tests.

#include <QByteArray>
#include <QList>

struct IcoImage {
    // The directory's width and height; 256 is written as 0.
    int width = 0;
    int height = 0;
    // A bitmap with AND mask (writeDib with iconMask) or a PNG stream.
    QByteArray data;
};

QByteArray writeIco(const QList<IcoImage>& images);

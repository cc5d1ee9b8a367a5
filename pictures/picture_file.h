#pragma once
// Reading a picture file that the user's list names. The path may lead anywhere: to a
// device, a FIFO, or a file that reports one size and reads without end (/proc/self/pagemap
// says 0). So only regular files are opened, and never more than the limit is kept.

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <string>

// Bytes read first and shown to the start check before the rest is read.
inline constexpr qsizetype pictureFileStartBytes = 16;

// Reads the regular file at path, the file system's own bytes (links followed), whole. Anything
// else at the path (directory, FIFO, socket, character or block device) is refused before it is
// opened, and the open never blocks. At most maxBytes + 1 bytes are read whatever size the file
// reports; a file longer than maxBytes fails. checkStart, when given, sees the first
// pictureFileStartBytes bytes (fewer when the file is shorter) and throws
// PictureLoadError to refuse a file that cannot be of the kind wanted, before the rest is
// read. Throws PictureLoadError on every failure.
QByteArray readPictureFile(const std::string& path, qint64 maxBytes,
                           const std::function<void(QByteArrayView start)>& checkStart = {});

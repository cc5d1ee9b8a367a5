#pragma once
// The objects that the Create... records of a metafile describe.

#include "pictures/byte_reader.h"
#include "pictures/wmf_commands.h"

#include <QString>

// A COLORREF: red, green and blue in the low three bytes; the flag byte is ignored.
QRgb readColourRef(ByteReader& in);

WmfPen readPen(ByteReader& in);
WmfBrush readBrush(ByteReader& in);
WmfFont readFont(ByteReader& in);

// Text bytes of the Windows-1252 code page as Unicode.
QString decodeWindows1252(QByteArrayView bytes);

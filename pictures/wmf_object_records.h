#pragma once
// The objects that the Create... records of a metafile describe.

#include "pictures/byte_reader.h"
#include "pictures/wmf_commands.h"

WmfPen readPen(ByteReader& in);
WmfBrush readBrush(ByteReader& in);
WmfFont readFont(ByteReader& in);

#pragma once
// The objects that the Create... records of a metafile describe.

#include "pictures/metafile/wmf_commands.h"
#include "pictures/reading/byte_reader.h"

WmfPen readPen(ByteReader& in);
WmfBrush readBrush(ByteReader& in);
WmfFont readFont(ByteReader& in);

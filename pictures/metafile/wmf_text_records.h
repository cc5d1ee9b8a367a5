#pragma once
// The text of TextOut and ExtTextOut records: reference point, characters, optional
// rectangles and character distances. Font, colour and alignment come from the device
// context and are filled in by the caller; the font's character set, given here, says
// how the string's bytes are read.

#include "pictures/metafile/wmf_commands.h"
#include "pictures/reading/byte_reader.h"

WmfText readTextOut(ByteReader& in, int charset);
WmfText readExtTextOut(ByteReader& in, int charset);

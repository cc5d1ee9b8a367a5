#pragma once

#include "pictures/metafile/wmf_commands.h"

#include <QByteArrayView>

// Parses a Windows metafile, with or without the placeable header, into drawing
// commands. Every count, size and offset is checked against its record and the file;
// unknown records are skipped by their size, and so is a known record whose contents are
// damaged (too short for its fields, counts beyond it, a broken bitmap), the rest being
// drawn. Throws PictureLoadError for a file that is not a metafile, a broken placeable
// header, a record shorter than its header or reaching past the file, a file with neither
// a window nor anything drawn, or more commands, points or bitmap pixels than the limits
// allow.
WmfPicture parseWmf(QByteArrayView file);

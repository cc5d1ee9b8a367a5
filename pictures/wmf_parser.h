#pragma once

#include "pictures/wmf_commands.h"

#include <QByteArrayView>

// Parses a Windows metafile, with or without the placeable header, into drawing
// commands. Every count, size and offset is checked against its record and the file;
// unknown records are skipped by their size. Throws PictureLoadError for a file that is
// not a metafile, a record shorter than its header or reaching past the file, a known
// record too short for its fields, a picture size out of range, or more commands, points
// or bitmap pixels than the limits allow.
WmfPicture parseWmf(QByteArrayView file);

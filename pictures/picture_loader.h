#pragma once
// The picture loader behind the picture pane and the options preview. A file's kind comes
// from its extension alone; its bytes then go to the matching decoder:
//   .BMP -> bmp_decoder -> dib_decoder          -> RasterGraphic
//   .ICO -> ico_decoder -> dib_decoder or PNG    -> RasterGraphic
//   .WMF -> wmf_parser (records to commands)     -> WmfGraphic (replays them in draw)
// Every failure is a PictureLoadError.

#include "pictures/reading/picture_load_error.h"
#include "widgets/graphic.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <string>

enum class PictureKind { Bitmap, Icon, Metafile };

// The kind named by the text behind the last '.', when that text has one to three
// characters and no path separator: BMP, ICO or WMF in any case; otherwise nullopt.
std::optional<PictureKind> pictureKindOf(const QString& path);

// Reads the file at path, given as the file system's own bytes (see picture_file.h:
// regular files only, never past maxFileBytes), and decodes it. Throws PictureLoadError
// for an unknown or missing extension, a missing, unreadable or non-regular file, one
// longer than the limit, contents that do not decode, or absurd sizes.
std::shared_ptr<const Graphic> loadPictureFile(const std::string& path);
// The same for a path as text, in the system's path encoding.
std::shared_ptr<const Graphic> loadPicture(const QString& path);

// Decodes the bytes of a file of the given kind; throws as loadPicture does. A bitmap may
// keep the bytes, to decode them when it is drawn (see RasterGraphic).
std::shared_ptr<const Graphic> decodePicture(PictureKind kind, const QByteArray& bytes);
// The same for bytes the caller keeps: they are copied.
std::shared_ptr<const Graphic> decodePicture(PictureKind kind, QByteArrayView bytes);

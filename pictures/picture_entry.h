#pragma once
// A picture list entry is a file name, not text: it holds the file system's own bytes of the
// path, which the list file stores as they are, so every file the user picks opens again
// whatever its name.

#include "widgets/graphic.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// The longest entry the list file keeps (a longer line is cut when it is loaded).
inline constexpr std::size_t kPictureEntryLimit = 255;

// The picture an entry names. An entry naming no file is also tried read as text in the
// files' code page (as a list file edited by hand in that code page holds it), so such list
// files load as they always did. Throws PictureLoadError.
std::shared_ptr<const Graphic> loadPictureEntry(const std::string& entry);

// The entry as the user reads it: in the system's encoding of file names, or, when its bytes
// are not valid there, as text in the files' code page, the way loadPictureEntry also reads
// it.
QString pictureEntryText(const std::string& entry);

// The entry for a path the file dialog gave, or nullopt when the path is longer than an
// entry can hold.
std::optional<std::string> pictureEntryOf(const QString& chosenPath);

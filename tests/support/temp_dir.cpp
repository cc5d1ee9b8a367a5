/*
 * Opens a temporary directory and installs its native path, with a closing slash, as the program
 * directory.
 */
#include "tests/support/temp_dir.h"

#include "core/text_codec.h"

TempProgramDirectory::TempProgramDirectory()
    : programDirectory(toNativePath(directory.path()) + "/") {}

std::string TempProgramDirectory::nativeFilePath(const std::string& name) const {
    return toNativePath(directory.path()) + "/" + name;
}

/*
 * Cleans up first, covering the settings file and the backups too, then registers just the two
 * data files.
 */
#include "store/data_directory.h"

#include "store/file_names.h"
#include "store/stale_temporaries.h"
#include "store/unloaded_files.h"

void openDataDirectory(const std::string& directory) {
    const std::string notes = kNotesFileName;
    const std::string list = kPictureListFileName;
    // An empty directory means the current one.
    removeStaleTemporaryFiles(directory.empty() ? "." : directory,
                              {kSettingsFileName, notes, list, notes + ".bak", list + ".bak"});
    rememberExistingFilesAsUnloaded({directory + notes, directory + list});
}

#pragma once
// What the program does with its files' folder when it starts, before anything is loaded.

#include <string>

// Removes the temporary files that killed saves left in directory (stale_temporaries.h) and
// remembers each data file found there as not loaded (unloaded_files.h), so that none is
// replaced unseen should start-up stop before loading it. directory ends with "/"; it need
// not exist. Never fails.
void openDataDirectory(const std::string& directory);

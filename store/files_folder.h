#pragma once
// The folder that holds the program's files may not exist yet: an installed program keeps
// them in a per-user data folder that appears with the first save. Saves call
// ensureFolderOf() first; it creates the one folder named by allowCreatingFolder() and no
// other, so a save into any other missing folder still fails.

#include <functional>
#include <string>

// The folder, ending with '/', that saves may create when it is missing; empty for none.
void allowCreatingFolder(std::string directory);

// Creates the allowed folder, with its missing parents, mode 0700 as the XDG base directory
// rules ask, when path names a file directly inside it and it is missing. Does nothing
// otherwise; a save that still finds no folder fails as it would have.
void ensureFolderOf(const std::string& path);

// Called by ensureFolderOf(), before the save goes on, whenever it finds the allowed folder
// present (made now or earlier): the running copy takes the folder for its run once it
// exists. An empty function clears it.
void onFolderPresent(std::function<void()> handler);

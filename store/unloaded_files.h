#pragma once
// The data files of this process that are on disk but whose contents the program does not
// hold: a load that failed, or a file that was there at start-up and has not been loaded yet
// (start-up stopped before its step). Their next save first keeps the old file beside them,
// so that contents the program never showed are not overwritten unseen.

#include <string>
#include <vector>

void rememberUnloadedFile(const std::string& path);
void forgetUnloadedFile(const std::string& path);
bool isUnloadedFile(const std::string& path);
// Remembers each of the paths at which a file (or a link to one) stands now.
void rememberExistingFilesAsUnloaded(const std::vector<std::string>& paths);
// Forgets every file (for tests).
void forgetUnloadedFiles();

#pragma once
// What a start does when a copy already runs on its files.

#include "desktop/copy_request.h"

#include <optional>
#include <string>

class SingleInstance;

// Claims the files for this start, handing the request to a copy already running on them
// (a plain start asks it to come forward with "activate"). Returns nothing when this start goes on
// as the one copy, else the exit status to end with: 0 when the running copy took the request; 1
// when it did not answer in time, after a box (and a line on stderr) has said so and named that
// copy's process, or when it refused the request.
std::optional<int> startBesideRunningCopy(SingleInstance& singleInstance,
                                          const std::string& filesFolder,
                                          const CopyRequest& request = {kActivateCommand, {}});

#pragma once
// Runs an exchange option that needs no window on this run's files.

#include "app/command_line.h"

// The exit status: 0 when done, 1 when it failed (the reason is on stderr).
int runExchangeCommand(const ExchangeRequest& request);

#pragma once

#include "core/date_time.h"

#include <string>

// The key of a day's message: its month and day as "mmdd", the same in every year.
std::string dayKey(TDateTime date);

#pragma once
// Reading a vCard file for an import: each card's BDAY becomes "NAME's birthday" and its
// ANNIVERSARY (or the X-ANNIVERSARY of Evolution, Android and Outlook) "NAME's anniversary"
// on the day it names, NAME being the card's FN (or its N when it has no FN). A date that is
// missing its day, impossible or of a form not read is listed as skipped; cards without such
// dates are passed over.

#include "exchange/import_entries.h"

#include <string_view>

FileReading readContactsFile(std::string_view bytes, const QString& origin);

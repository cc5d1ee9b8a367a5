#pragma once
// An import plan as the lines the preview and the command line show.

#include "exchange/import_plan.h"

#include <QString>
#include <QStringList>

// "15 April: Anna's birthday (contacts.vcf)".
QString addedLine(const PlannedDate& date);
// "24 December: Christmas Eve (holidays.ics); the day has “Eve”" and what becomes of it.
QString keptLine(const PlannedDate& date);
// "“Easter Sunday” (holidays.ics): moves by weekday".
QString skippedLine(const SkippedEntry& entry);

// The three lists with their headings, as plain text, each line ending with "\n".
QString planText(const ImportPlan& plan);

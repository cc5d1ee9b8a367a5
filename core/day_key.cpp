/*
 * Formats a date's month and day and encodes the digits.
 */
#include "core/day_key.h"

#include "core/text_codec.h"

std::string dayKey(TDateTime date) {
    return toFileText(formatDateTime(QStringLiteral("mmdd"), date));
}

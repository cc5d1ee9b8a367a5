/*
 * Formats the date as four digits, so 5 March gives "0305".
 */
#include "calendar/day_key.h"

#include "platform/text_codec.h"

std::string dayKey(TDateTime date) {
    return toFileText(formatDateTime(QStringLiteral("mmdd"), date));
}

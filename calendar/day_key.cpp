#include "calendar/day_key.h"

#include "platform/text_codec.h"

std::string dayKey(TDateTime date) {
    return toCp1252(formatDateTime(QStringLiteral("mmdd"), date));
}

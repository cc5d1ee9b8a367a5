/*
 * Composes the summary and body of a notification from what the service says it can show,
 * replacing control characters before either is filled.
 */
#include "exchange/today_notification.h"

#include "calendar/month_calendar_accessible.h"
#include "exchange/today_message.h"

namespace {

// Only the three characters markup reads: services differ on the other entities (&quot;).
QString escapedForMarkup(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar character : text) {
        // Each source character is looked at once, so the ampersand of an escape just added is not
        // escaped again.
        if (character == u'&') {
            escaped += QStringLiteral("&amp;");
        } else if (character == u'<') {
            escaped += QStringLiteral("&lt;");
        } else if (character == u'>') {
            escaped += QStringLiteral("&gt;");
        } else {
            escaped += character;
        }
    }
    return escaped;
}

} // namespace

DayNotification dayNotification(const QString& message, TDateTime day,
                                const QStringList& capabilities) {
    const QString text = withoutControlCharacters(message);
    if (!capabilities.contains(QStringLiteral("body"))) {
        // Left unescaped even if markup is supported, because the summary is plain text.
        return {text, QString()};
    }
    const bool markup = capabilities.contains(QStringLiteral("body-markup"));
    return {spokenDate(day), markup ? escapedForMarkup(text) : text};
}

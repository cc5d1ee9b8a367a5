#pragma once
// The desktop notification that carries a day's message. Its summary names the day
// ("Thursday 24 December 2026") and its body is the message, as the notification service
// is told to show them; a service that shows no body gets the message as the summary.

#include "core/date_time.h"

#include <QString>
#include <QStringList>

inline constexpr char kNotificationAppName[] = "Vantry Calendar";
// The program's icon as the install rules put it in the hicolor theme, and its desktop
// entry's name, which services use to group and place the program's notifications.
inline constexpr char kNotificationIcon[] = "vantry-calendar";
inline constexpr char kNotificationDesktopEntry[] = "vantry-calendar";

struct DayNotification {
    QString summary;
    QString body;
};

// The notification for message on day, for a service with the given capabilities (as its
// GetCapabilities lists them: "body", "body-markup" ...). Control characters of the message
// are shown as U+FFFD; where the body is read as markup, the message's '&', '<' and '>' are
// escaped so that they show as written.
DayNotification dayNotification(const QString& message, TDateTime day,
                                const QStringList& capabilities);

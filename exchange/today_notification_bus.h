#pragma once
// Sending a day's notification over the session bus to org.freedesktop.Notifications. Needs a
// QCoreApplication; no display. A service that is not running but can be started by the bus
// is started by it.

#include "exchange/today_notification.h"

enum class NotifyOutcome {
    sent,
    noService, // no session bus, nothing owns or can start the service, or it did not answer
    refused,   // the service answered the call with an error
};

struct NotifyResult {
    NotifyOutcome outcome;
    QString detail; // for noService and refused: what the bus or the service said
};

// Asks the service for its capabilities, then sends dayNotification(message, day, ...) with
// the program's name and icon.
NotifyResult sendDayNotification(const QString& message, TDateTime day);

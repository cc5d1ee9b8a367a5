/*
 * Sends a notification in two blocking calls over the session bus: the first learns what the
 * service can show, and the second carries the notification composed from that answer. A failure
 * at either step ends the work and is sorted by whether a service was there to answer.
 */
#include "exchange/today_notification_bus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace {

// Plain constants: nothing here is built when the calendar starts.
constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";

// Long enough for a service the bus has to start first at login, short of the bus's own 25 s.
constexpr int kCallTimeoutMs = 10000;

// Errors of the bus itself rather than of the service: there is nobody to take the call.
bool meansNoService(const QDBusError& error) {
    // A service that does not answer in time is counted with the missing ones, while an error it
    // sends back itself falls through to the default. The two names compared there are matched as
    // text because this switch has no enum value for them.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
        return true;
    default:
        return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
               error.name() == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound");
    }
}

NotifyResult failure(const QDBusError& error) {
    return {meansNoService(error) ? NotifyOutcome::noService : NotifyOutcome::refused,
            error.name() + QStringLiteral(": ") + error.message()};
}

QDBusMessage call(QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), method);
    message.setArguments(arguments);
    // Blocks the calling thread for up to the timeout. Sending makes two such calls, so it can
    // take about twice that long.
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

} // namespace

NotifyResult sendDayNotification(const QString& message, TDateTime day) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a connection there is nobody to ask, so this returns before any call is made.
        const QDBusError error = bus.lastError();
        return {NotifyOutcome::noService,
                QStringLiteral("no session bus") +
                    (error.isValid() ? QStringLiteral(" (") + error.message() + u')' : QString())};
    }

    // A reply counts as valid only if it is no error and holds the expected type, so value() is
    // read after the check.
    const QDBusReply<QStringList> capabilities = call(bus, QStringLiteral("GetCapabilities"), {});
    if (!capabilities.isValid()) {
        return failure(capabilities.error());
    }
    const DayNotification notification = dayNotification(message, day, capabilities.value());
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kNotificationDesktopEntry));
    // The order and exact types of these arguments form the method's D-Bus signature. The id 0
    // asks for a new notification instead of replacing one, the empty list offers no actions, and
    // -1 leaves the display time to the service. Writing 0 without uint would send a signed number
    // and no longer match.
    const QDBusReply<uint> id = call(bus, QStringLiteral("Notify"),
                                     {QString::fromLatin1(kNotificationAppName), uint{0},
                                      QString::fromLatin1(kNotificationIcon), notification.summary,
                                      notification.body, QStringList(), hints, int{-1}});
    if (!id.isValid()) {
        return failure(id.error());
    }
    return {NotifyOutcome::sent, QString()};
}

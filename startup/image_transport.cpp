/*
 * Presets one environment variable, treating even an empty existing value as set.
 */
#include "startup/image_transport.h"

#include <QByteArray>
#include <QtGlobal>

void preferPlainImageTransport() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    }
}

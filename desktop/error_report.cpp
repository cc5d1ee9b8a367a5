/*
 * Lets one error at a time occupy a modal box and writes whatever is reported meanwhile to
 * standard error. The flag behind this stays set while the box's nested event loop runs.
 */
#include "desktop/error_report.h"

#include "desktop/centred_message_box.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr qsizetype kCaptionLength = 63;

bool reportShowing = false;

void writeToStandardError(const QString& caption, const QString& text) {
    const QByteArray line =
        (caption + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void showErrorReport(const QString& message) {
    const QString caption = QGuiApplication::applicationDisplayName().left(kCaptionLength);
    const QString text = message + QLatin1Char('.');
    // The cast also yields null when no application object exists at all.
    if (reportShowing || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        writeToStandardError(caption, text);
        return;
    }
    reportShowing = true;
    // Clears the flag on every way out, an exception from the box included.
    struct Reset {
        ~Reset() { reportShowing = false; }
    } reset;
    CentredMessageBox box(QMessageBox::Critical, caption, text, QStringLiteral("OK"));
    box.setObjectName(QStringLiteral("errorReport"));
    box.exec();
}

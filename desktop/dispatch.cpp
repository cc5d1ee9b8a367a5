#include "desktop/dispatch.h"

#include "desktop/error_report.h"

#include <QString>

#include <cstdio>
#include <exception>

namespace {

void report(const QString& message) noexcept {
    try {
        showErrorReport(message);
    } catch (...) {
        // The report itself failed (out of memory, most likely): the terminal is all that
        // is left, and the program must still go on.
        std::fputs("Unknown error while reporting an error.\n", stderr);
    }
}

} // namespace

bool dispatch(const std::function<void()>& handler) noexcept {
    QString message;
    try {
        handler();
        return true;
    } catch (...) {
        message = currentErrorMessage();
    }
    // Shown once the exception is done with, so the report's own event loop runs outside
    // its handler.
    report(message);
    return false;
}

QString currentErrorMessage() noexcept {
    QString message;
    try {
        throw;
    } catch (const std::exception& error) {
        try {
            message = QString::fromUtf8(error.what());
        } catch (...) {
            message.clear();
        }
    } catch (...) {
    }
    if (message.isEmpty()) {
        message = QStringLiteral("Unknown error");
    }
    return message;
}

/*
 * Carries out a parsed request and turns its result into text on two streams and an exit status. A
 * login request goes straight to writing or removing the autostart entry and reads no message. The
 * other two settle the day, read its message and stop early when it is empty; otherwise the text
 * is printed or handed to the notification bus.
 */
#include "exchange/today_command.h"

#include "core/clock.h"
#include "desktop/program_directory.h"
#include "exchange/today_autostart_entry.h"
#include "exchange/today_autostart_file.h"
#include "exchange/today_message.h"
#include "exchange/today_notification_bus.h"

#include <QCoreApplication>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view kProgram = "vantry-calendar: ";

std::ostream& operator<<(std::ostream& stream, const QString& text) {
    // The length is passed along with the bytes, so a NUL inside the text does not cut the output
    // short.
    const QByteArray bytes = text.toUtf8();
    return stream.write(bytes.constData(), bytes.size());
}

TDateTime requestedDay(const TodayRequest& request) {
    if (request.date) {
        return encodeDate(request.date->year, request.date->month, request.date->day);
    }
    return currentDate();
}

int printMessage(const QString& message, std::ostream& out) {
    // A line break inside the message is a control character too and is replaced, so the output
    // stays one line.
    out << withoutControlCharacters(message) << '\n';
    return kTodayDone;
}

int notifyMessage(const QString& message, TDateTime day, std::ostream& err) {
    // The bus connection needs an application object, which is made only now: after the
    // files' code page was taken from the locale and the message read in it.
    int argc = 1;
    char name[] = "vantry-calendar";
    char* argv[] = {name, nullptr};
    // Qt keeps references to argc and argv for the application's whole life. They are declared
    // before it and so are destroyed after it; moving them below, or into the if block, would
    // leave it with dangling references.
    std::optional<QCoreApplication> application;
    // Qt allows one application object per process, so one that already exists is used as it is.
    if (QCoreApplication::instance() == nullptr) {
        application.emplace(argc, argv);
    }
    // The message goes on uncleaned: dayNotification replaces the control characters while
    // composing the notification.
    const NotifyResult result = sendDayNotification(message, day);
    switch (result.outcome) {
    case NotifyOutcome::sent:
        return kTodayDone;
    case NotifyOutcome::noService:
        err << kProgram << "no notification service to show the message: " << result.detail << '\n';
        return kTodayNoNotificationService;
    case NotifyOutcome::refused:
        break;
    }
    err << kProgram << "the notification service refused the message: " << result.detail << '\n';
    return kTodayFailed;
}

std::string ownExecutable() {
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink adds no terminating NUL and cuts a long path without an error. A result that
        // fills the buffer may therefore be incomplete, so only a length below the buffer size is
        // accepted: a path of exactly 4096 bytes is read again with 8192.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return {buffer.data(), static_cast<std::size_t>(length)};
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset. The account's entry in the user database comes next, and "/"
    // is the last resort, so the result is not null.
    if (home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* account = ::getpwuid(::getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "/";
}

int changeAutostart(bool on, std::ostream& out, std::ostream& err) {
    const std::string path = autostartEntryPath(std::getenv("XDG_CONFIG_HOME"), homeDirectory());
    AutostartOutcome outcome{AutostartChange::failed, {}};
    std::string executable;
    if (on) {
        // Kept outside this branch because the success message further down names it. An empty
        // result means the link could not be read, which is reported as an unknown path.
        executable = ownExecutable();
        const std::string problem =
            executable.empty() ? std::string("is unknown") : executablePathProblem(executable);
        const std::optional<std::string> text =
            problem.empty() ? autostartEntryText(executable) : std::nullopt;
        // Checked before anything is written, so an entry already in place survives when this
        // program's path cannot be used.
        if (!text) {
            err << kProgram << "cannot name this program in an autostart entry: its path "
                << problem << '\n';
            return kTodayFailed;
        }
        outcome = writeAutostartEntry(path, *text);
    } else {
        outcome = removeAutostartEntry(path);
    }
    switch (outcome.change) {
    case AutostartChange::written:
        out << "Wrote " << path << ": at login it runs " << executable << " --notify-today\n";
        return kTodayDone;
    case AutostartChange::removed:
        out << "Removed " << path << ": nothing runs at login any more\n";
        return kTodayDone;
    case AutostartChange::wasAbsent:
        out << "No autostart entry at " << path << ": nothing to remove\n";
        return kTodayDone;
    case AutostartChange::failed:
        break;
    }
    err << kProgram << outcome.detail << '\n';
    return kTodayFailed;
}

} // namespace

int runTodayCommand(const TodayRequest& request, std::ostream& out, std::ostream& err) {
    if (request.action == TodayAction::notifyAtLogin) {
        return changeAutostart(request.atLogin, out, err);
    }
    TDateTime day = 0;
    QString message;
    try {
        // The day is settled once and used both to look up the message and to name it in the
        // notification, so the two agree even if midnight passes in between.
        day = requestedDay(request);
        message = dayMessage(programDirectory(), day);
    } catch (const std::exception& error) {
        err << kProgram << error.what() << '\n';
        return kTodayFailed;
    }
    if (message.isEmpty()) {
        return kTodayNoMessage;
    }
    return request.action == TodayAction::print ? printMessage(message, out)
                                                : notifyMessage(message, day, err);
}

/*
 * Builds the path and the text of a desktop entry as strings; no file is touched here.
 * autostartEntryText has executablePathProblem judge the path, then writes it twice: in Exec
 * quoted as an argument and then escaped as a value, in TryExec escaped only. That order matters,
 * since a reader undoes the value escapes first and the quoting second.
 */
#include "exchange/today_autostart_entry.h"

#include <QStringDecoder>

namespace {

constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
// Each of these is also in kReserved, so a character that needs a backslash has already forced the
// quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool isUtf8(std::string_view text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is not needed; decoding is what sets the error state. Stateless makes a
    // sequence cut off at the end count as an error instead of waiting for more bytes.
    [[maybe_unused]] const QString decoded =
        decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return !decoder.hasError();
}

std::string withSeparator(std::string directory) {
    if (directory.empty() || directory.back() != '/') {
        directory.push_back('/');
    }
    return directory;
}

} // namespace

std::string autostartEntryPath(const char* xdgConfigHome, const std::string& home) {
    // Null, empty and relative values all fail the test for a leading slash. "/cfg" and "/cfg/"
    // both lead to "/cfg/autostart/".
    const std::string configHome = xdgConfigHome != nullptr && xdgConfigHome[0] == '/'
                                       ? std::string(xdgConfigHome)
                                       : withSeparator(home) + ".config";
    return withSeparator(configHome) + "autostart/" + kAutostartEntryName;
}

std::optional<std::string> desktopStringValue(std::string_view text) {
    if (!isUtf8(text)) {
        return std::nullopt;
    }
    std::string value;
    value.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            // Going byte by byte is fine for UTF-8, as all bytes of a longer sequence are 0x80 or
            // above. The cast keeps them from turning negative, and so below 0x20, where char is
            // signed.
            if (static_cast<unsigned char>(character) < 0x20 || character == '\x7f') {
                return std::nullopt;
            }
            value += character;
        }
    }
    return value;
}

std::string desktopExecArgument(std::string_view argument) {
    // An empty argument is quoted too, because without the quotes nothing of it would be left on
    // the line.
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != argument.npos;
    std::string written;
    written.reserve(argument.size() + 2);
    if (quote) {
        written += '"';
    }
    for (const char character : argument) {
        // Doubled with or without quotes, since a single '%' starts a field code in an Exec line.
        if (character == '%') {
            written += "%%";
            continue;
        }
        if (quote && kEscapedInQuotes.find(character) != kEscapedInQuotes.npos) {
            written += '\\';
        }
        written += character;
    }
    if (quote) {
        written += '"';
    }
    return written;
}

std::string executablePathProblem(std::string_view executable) {
    if (!isUtf8(executable)) {
        return "is not UTF-8 text";
    }
    // desktopStringValue also returns nullopt for text that is not UTF-8, so this reason is right
    // only after the check above.
    if (!desktopStringValue(executable)) {
        return "holds a control character";
    }
    if (executable.find('%') != executable.npos) {
        return "holds a '%', which desktop sessions do not read back as the program's path";
    }
    return {};
}

std::optional<std::string> autostartEntryText(const std::string& executable) {
    if (!executablePathProblem(executable).empty()) {
        return std::nullopt;
    }
    // The option is added after quoting, so its blank separates two arguments. For /opt/a$b the
    // argument is "/opt/a\$b" in quotes, and the value escapes then double the backslash:
    // "/opt/a\\$b".
    const std::optional<std::string> exec =
        desktopStringValue(desktopExecArgument(executable) + " --notify-today");
    const std::optional<std::string> tryExec = desktopStringValue(executable);
    if (!exec || !tryExec) {
        return std::nullopt;
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vantry Calendar: today's message\n"
           "Comment=Shows the day's message from Vantry Calendar as a notification at login\n"
           "Exec=" +
           *exec +
           "\n"
           "TryExec=" +
           *tryExec +
           "\n"
           "Icon=vantry-calendar\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

/*
 * Turns the command line into one request or one line saying why it is refused. A first pass over
 * the arguments collects the command, the date text and the on/off text, rejecting unknown,
 * repeated and conflicting options as it meets them. The values are judged only afterwards, once
 * the command is known, so options may come in either order.
 */
#include "exchange/today_request.h"

#include "exchange/today_date_argument.h"

#include <array>

namespace {

constexpr std::string_view kToday = "--today";
constexpr std::string_view kNotifyToday = "--notify-today";
constexpr std::string_view kNotifyAtLogin = "--notify-at-login";
constexpr std::string_view kDate = "--date";

constexpr std::array kOptions{kToday, kNotifyToday, kNotifyAtLogin, kDate};

// The option an argument names, with its value when written after '='.
struct Option {
    std::string_view name;
    std::optional<std::string_view> value;
};

Option splitOption(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        // No '=' gives no value, which differs from an empty one: "--date" may still take the next
        // argument, but "--date=" already has its value, the empty text, and is refused later as
        // not a written day.
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

bool takesValue(std::string_view name) {
    return name == kDate || name == kNotifyAtLogin;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

TodayArguments refused(std::string error) {
    return {std::nullopt, std::move(error)};
}

} // namespace

bool isTodayArgument(std::string_view argument) {
    // Compares only the part before '=', so "--date=2024-02-29" is recognised as well as "--date".
    const std::string_view name = splitOption(argument).name;
    for (const std::string_view option : kOptions) {
        if (name == option) {
            return true;
        }
    }
    return false;
}

TodayArguments parseTodayArguments(std::span<const std::string_view> arguments) {
    std::optional<std::string_view> command;
    std::optional<std::string_view> dateText;
    std::optional<std::string_view> atLoginText;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        Option option = splitOption(arguments[i]);
        if (!isTodayArgument(arguments[i])) {
            return refused("unknown argument " + quoted(arguments[i]));
        }
        if (!takesValue(option.name)) {
            // Tests for presence, not content, so "--today=" is refused too.
            if (option.value) {
                return refused(std::string(option.name) + " takes no value");
            }
        } else if (!option.value) {
            // An option in its place means the value was left out.
            if (i + 1 == arguments.size() || isTodayArgument(arguments[i + 1])) {
                // For "--date --today" this asks for a day instead of taking "--today" as the
                // date's text.
                return refused(std::string(option.name) + (option.name == kDate
                                                               ? " needs a day, as YYYY-MM-DD"
                                                               : " needs on or off"));
            }
            // Moves the loop past the value, which would otherwise be read as an unknown argument
            // on the next round.
            option.value = arguments[++i];
        }
        if (option.name == kDate) {
            if (dateText) {
                return refused("--date is given twice");
            }
            dateText = option.value;
            // A date is not a command, so it must not reach the check that allows only one.
            continue;
        }
        if (command) {
            return refused(*command == option.name
                               ? std::string(option.name) + " is given twice"
                               : std::string(*command) + " and " + std::string(option.name) +
                                     " cannot be given together");
        }
        command = option.name;
        // Set for each command but read only for --notify-at-login, where the loop has made sure
        // that a value is there.
        atLoginText = option.value;
    }

    // Reached when no command was given; the command is dereferenced from here on.
    if (!command) {
        return refused("--date goes with --today or --notify-today");
    }
    TodayRequest request;
    if (*command == kNotifyAtLogin) {
        if (dateText) {
            return refused("--notify-at-login takes no --date");
        }
        // Exact and case-sensitive: "On" and an empty value are refused.
        if (*atLoginText != "on" && *atLoginText != "off") {
            return refused("--notify-at-login needs on or off, not " + quoted(*atLoginText));
        }
        request.action = TodayAction::notifyAtLogin;
        request.atLogin = *atLoginText == "on";
        return {request, {}};
    }
    request.action = *command == kToday ? TodayAction::print : TodayAction::notify;
    if (dateText) {
        // With "--today --date=2024-02-29" the text reaches this point as "2024-02-29" and becomes
        // year 2024, month 2, day 29. Without --date the request's date stays absent, which stands
        // for today.
        const DateArgument date = parseDateArgument(*dateText);
        switch (date.error) {
        case DateArgumentError::none:
            request.date = date.date;
            break;
        case DateArgumentError::notWritten:
            return refused("--date " + quoted(*dateText) +
                           " is not a day written as YYYY-MM-DD, such as 2024-02-29");
        case DateArgumentError::noSuchDay:
            return refused("--date " + quoted(*dateText) + " is not a day of the calendar");
        }
    }
    return {request, {}};
}

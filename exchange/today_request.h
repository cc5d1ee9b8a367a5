#pragma once
// What a command line about today's message asks for. Three commands, each alone:
//   --today [--date YYYY-MM-DD]          print the day's message
//   --notify-today [--date YYYY-MM-DD]   send it to the desktop's notification service
//   --notify-at-login on|off             write or remove the autostart entry for the above
// A value follows its option as the next argument or after '=' (--date=2024-02-29).

#include "core/date_time.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The exit statuses of these commands.
inline constexpr int kTodayDone = 0;       // printed, sent, written or removed
inline constexpr int kTodayNoMessage = 1;  // the day has no message: nothing printed or sent
inline constexpr int kTodayUsageError = 2; // the arguments are wrong, or the date is
inline constexpr int kTodayNoNotificationService = 3; // no session bus, or no service on it
inline constexpr int kTodayFailed = 4; // the service refused, or the entry could not be changed

enum class TodayAction { print, notify, notifyAtLogin };

struct TodayRequest {
    TodayAction action = TodayAction::print;
    std::optional<DateParts> date; // the day asked for; today when absent
    bool atLogin = false;          // for notifyAtLogin: on (true) or off
};

struct TodayArguments {
    std::optional<TodayRequest> request; // absent when the arguments are refused
    std::string error;                   // why, as one line without the program's name
};

// Whether the argument is one of these commands' options, so that the command line hands the
// arguments to parseTodayArguments.
bool isTodayArgument(std::string_view argument);

// Reads the arguments (the program's name not among them).
TodayArguments parseTodayArguments(std::span<const std::string_view> arguments);

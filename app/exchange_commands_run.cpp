/*
 * Finds the program's folder, opens the settings file in it and passes both streams on to the
 * export or import command, whose return value becomes the exit status.
 */
#include "app/exchange_commands_run.h"

#include "core/text_codec.h"
#include "desktop/program_directory.h"
#include "exchange/exchange_commands.h"
#include "store/file_names.h"
#include "store/files_folder.h"
#include "store/profile.h"

#include <ctime>
#include <exception>
#include <iostream>

int runExchangeCommand(const ExchangeRequest& request) {
    const CodePage page = filesCodePage();
    std::string folder;
    try {
        folder = programDirectory();
    } catch (const std::exception& error) {
        std::cerr << "vantry-calendar: " << error.what() << '\n';
        return 1;
    }
    // An installed program's per-user folder appears with the first save.
    allowCreatingFolder(folder);
    TIniFile ini(folder + kSettingsFileName);
    switch (request.kind) {
    case ExchangeRequest::Kind::exportCalendar:
        // Needs at least one entry in request.files, since front() on an empty list is undefined.
        return exportCalendarCommand(ini, page, request.files.front(), std::time(nullptr),
                                     std::cout, std::cerr);
    case ExchangeRequest::Kind::importDryRun:
    case ExchangeRequest::Kind::importAtOnce:
        // Both import kinds share this call; importDryRun passes false for the at-once flag.
        return importCommand(ini, page, request.files,
                             request.kind == ExchangeRequest::Kind::importAtOnce, request.append,
                             std::cout, std::cerr);
    // A preview is not run here, so it ends with status 1 and no message.
    case ExchangeRequest::Kind::importPreview:
        break;
    }
    return 1;
}

// The program entry: the application title, the four windows in their order, the event
// loop. The first window created is the main window; closing it ends the program.

#include "app/Calwin.h"
#include "app/command_line.h"
#include "app/exchange_commands_run.h"
#include "app/program_ending.h"
#include "app/program_windows.h"
#include "app/running_copy.h"
#include "core/text_codec.h"
#include "desktop/application.h"
#include "desktop/dispatch.h"
#include "desktop/program_directory.h"
#include "desktop/single_instance.h"
#include "desktop/termination_signals.h"
#include "resources/xpm_pictures.h"
#include "startup/font_configuration_preload.h"
#include "startup/image_transport.h"
#include "startup/memory_arenas.h"
#include "store/file_size_signal.h"
#include "store/files_folder.h"

#include <QFileInfo>
#include <QSessionManager>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The command a later start sends to hand its files to import to the running copy.
const QString kImportCommand = QStringLiteral("import");

// Opens the import's preview for these files once the event loop runs again: a request from
// another copy is answered first, and the preview's own loop then does not hold up its sender.
void openImportPreviewLater(const QStringList& files) {
    QTimer::singleShot(0, qApp, [files] {
        dispatch([&files] {
            if (Form1 != nullptr) {
                Form1->openImportPreview(files);
            }
        });
    });
}

} // namespace

int main(int argc, char* argv[]) {
    std::optional<ExchangeRequest> exchange;
    if (argc > 1) {
        // Streams only here: the standard streams' set-up would cost every calendar run.
        std::ostringstream out;
        std::ostringstream err;
        ExchangeRequest request;
        request.files.clear();
        const auto exitCode = answerCommandLine(argc, argv, out, err, &request);
        // The arguments passed over are named on stderr whether or not the calendar starts.
        std::fputs(out.str().c_str(), stdout);
        std::fputs(err.str().c_str(), stderr);
        if (exitCode) {
            return *exitCode;
        }
        if (!request.files.empty()) {
            exchange = std::move(request);
        }
    }
    // Exporting and the import without its preview need no window.
    if (exchange && exchange->kind != ExchangeRequest::Kind::importPreview) {
        return runExchangeCommand(*exchange);
    }
    shareOneMemoryArena();
    preferPlainImageTransport();
    // Started as early as it may be (after the last change to the environment), so that it
    // overlaps with everything up to the first window.
    FontConfigurationPreload fontConfiguration;
    ignoreFileSizeSignal(); // a save past the file-size limit fails and is reported
    // Qt reads its own options (-platform, -reverse ...) from the arguments it is given, so it
    // is given none; its environment variables still apply.
    int qtArgc = argc > 0 ? 1 : 0;
    // Decided from the locale the user started the program in, before Qt may change the
    // locale variables to one it can work with.
    filesCodePage();
    Application application(qtArgc, argv, QStringLiteral("Vantry Calendar"));
    application.setWindowIcon(programIcon());

    // The folder of the files, decided once. When it cannot be found, start-up reports it
    // and there is nothing to guard or create.
    std::string filesFolder;
    try {
        filesFolder = programDirectory();
    } catch (const std::exception&) {
    }
    // An installed program's per-user folder appears with the first save.
    allowCreatingFolder(filesFolder);

    // One copy per set of files: a later copy hands its request to the running one and ends
    // before it reads or writes anything, so neither replaces the other's notes.
    // Files to import are named by absolute paths there, since the running copy has a working
    // folder of its own; its preview shows them, so nothing is written behind its back.
    QStringList importFiles;
    if (exchange) {
        for (const std::string& file : exchange->files) {
            importFiles << QFileInfo(fromNativePath(file)).absoluteFilePath();
        }
    }
    SingleInstance singleInstance(filesFolder);
    if (!filesFolder.empty()) {
        const CopyRequest request =
            exchange ? CopyRequest{kImportCommand, importFiles} : CopyRequest{kActivateCommand, {}};
        if (const auto exitCode = startBesideRunningCopy(singleInstance, filesFolder, request)) {
            return *exitCode;
        }
    }
    singleInstance.acceptCommand(kImportCommand);
    QObject::connect(&singleInstance, &SingleInstance::requested, &application,
                     [](const QString& command, const QStringList& arguments) {
                         bringToFront(Form1);
                         if (command == kImportCommand) {
                             openImportPreviewLater(arguments);
                         }
                     });

    // Told to end, or at the end of the desktop session, the program saves what it can,
    // names on stderr what it could not, and ends at once, wherever it is: the start-up
    // boxes included, which is why this is set up before the windows exist.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &application,
                     [] { endProcess(saveForEnding()); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [](QSessionManager&) { endProcess(saveForEnding()); });

    fontConfiguration.wait();
    ProgramWindows windows;
    saveAtExitFromOutside();
    windows.showMainWindow();
    // Files named on the command line (a file manager's "Open with") are imported through
    // the preview, over the shown window.
    if (exchange) {
        openImportPreviewLater(importFiles);
    }
    return application.exec();
}

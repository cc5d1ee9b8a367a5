// The program entry: the application title, the four windows in their order, the event
// loop. The first window created is the main window; closing it ends the program.

#include "app/Calwin.h"
#include "app/program_windows.h"
#include "platform/application.h"
#include "platform/termination_signals.h"

#include <QIcon>
#include <QSessionManager>

int main(int argc, char* argv[]) {
    Application application(argc, argv, QStringLiteral("Vantry Calendar"));
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/app_icon.xpm")));

    ProgramWindows windows;
    TForm1& mainWindow = windows.mainWindow();

    // Typed notes are never lost: when the process is told to end or the desktop session
    // ends, the notes and the picture list are saved as a close would save them.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &application,
                     [&mainWindow] {
                         mainWindow.saveForTermination();
                         QCoreApplication::quit();
                     });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [&mainWindow](QSessionManager&) { mainWindow.saveForTermination(); });

    mainWindow.show();
    application.exec();
    return 0;
}

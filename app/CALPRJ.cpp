// The program entry: the application title, the four windows in their order, the event
// loop. The first window created is the main window; closing it ends the program.

#include "about/Aboutdlg.h"
#include "app/Calwin.h"
#include "calendar/Inputdlg.h"
#include "options/Optdlg.h"
#include "platform/application.h"
#include "platform/termination_signals.h"

#include <QSessionManager>

#include <memory>

int main(int argc, char* argv[]) {
    Application application(argc, argv, QStringLiteral("Vantry Calendar"));
    Q_INIT_RESOURCE(resources);
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/app_icon.xpm")));

    auto mainWindow = std::make_unique<TForm1>();
    auto inputDialog = std::make_unique<TfrmInput>();
    frmInput = inputDialog.get();
    auto aboutBox = std::make_unique<TAboutBox>();
    AboutBox = aboutBox.get();
    auto optionsDialog = std::make_unique<TfrmOptions>();
    frmOptions = optionsDialog.get();

    // Typed notes are never lost: when the process is told to end or the desktop session
    // ends, the notes and the picture list are saved as a close would save them.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested,
                     &application, [&mainWindow] {
                         mainWindow->saveForTermination();
                         QCoreApplication::quit();
                     });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [&mainWindow](QSessionManager&) { mainWindow->saveForTermination(); });

    mainWindow->show();
    application.exec();
    return 0;
}

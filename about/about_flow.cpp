/*
 * Makes sure the dialogs exist, then runs the About box modally.
 */
#include "about/Aboutdlg.h"
#include "app/Calwin.h"
#include "app/program_windows.h"

void TForm1::btnAboutClick(QObject* /*Sender*/) {
    createProgramDialogs();
    AboutBox->showModal();
}

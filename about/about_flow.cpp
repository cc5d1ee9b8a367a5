#include "about/Aboutdlg.h"
#include "app/Calwin.h"

void TForm1::btnAboutClick(QObject* /*Sender*/) {
    AboutBox->showModal();
}

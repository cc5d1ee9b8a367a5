// The main window's handlers that belong to a feature. Each hands the feature the controls,
// the settings and the files it works on, and shows the result in the window where the
// feature's work changes the selected date's message: what the feature does is in its own
// folder, which knows nothing of the main window.

#include "about/Aboutdlg.h"
#include "app/Calwin.h"
#include "app/program_windows.h"
#include "calendar/date_navigation.h"
#include "calendar/Inputdlg.h"
#include "calendar/message_entry.h"
#include "calendar/ticker.h"
#include "desktop/dispatch.h"
#include "exchange/import_flow.h"
#include "options/Optdlg.h"
#include "options/options_flow.h"
#include "pictures/Pictures.h"
#include "store/file_names.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTimer>

void TForm1::CalCalendarChange(QObject* /*Sender*/) {
    showSelectedDate({*CalCalendar, *panDate, *panString, *timScroll, *cmbYear, *cmbMonth},
                     *IniFile, CurrentMessage);
}

void TForm1::btnTodayClick(QObject* /*Sender*/) {
    selectToday(*CalCalendar);
}

void TForm1::cmbYearChange(QObject* /*Sender*/) {
    selectListedYear(*CalCalendar, *cmbYear);
}

void TForm1::cmbMonthChange(QObject* /*Sender*/) {
    selectListedMonth(*CalCalendar, *cmbMonth);
}

void TForm1::timScrollTimer(QObject* /*Sender*/) {
    advanceTickerLine(*panString, *timScroll, CurrentMessage);
}

void TForm1::btnAddDateClick(QObject* /*Sender*/) {
    createProgramDialogs();
    editDayMessage(*frmInput, *CalCalendar, *IniFile);
    CalCalendarChange(btnAddDate);
}

void TForm1::CalCalendarDblClick(QObject* /*Sender*/) {
    btnAddDateClick(CalCalendar);
}

void TForm1::btnOptionsClick(QObject* /*Sender*/) {
    createProgramDialogs();
    runOptionsDialog(*frmOptions, {*this, *timScroll, *txtNotes, *panPictures, *imgImage}, *IniFile,
                     programFilePath(kPictureListFileName));
}

void TForm1::btnAboutClick(QObject* /*Sender*/) {
    createProgramDialogs();
    showAboutBox(*AboutBox);
}

void TForm1::btnRandomPictureClick(QObject* /*Sender*/) {
    showRandomPicture(*imgImage);
}

void TForm1::openImportPreview(const QStringList& files) {
    if (importIntoCalendar(files, IniFile.get(), this)) {
        CalCalendarChange(this);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!importFilesOf(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = importFilesOf(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The preview's own event loop runs after the drop has ended, not inside it.
    QTimer::singleShot(0, this,
                       [this, files] { dispatch([this, files] { openImportPreview(files); }); });
}

#pragma once
// The main window. Input flows like this: a control's event reaches one of the handlers
// below through the dispatch helper (desktop/dispatch.h), which reports any error and lets
// the program go on. The handlers read and write the settings file through IniFile at the
// moment of each call (store/), keep the selected day's message in CurrentMessage for the
// ticker, and fill the window's controls. The window, its start-up and close are here in
// app/; a handler that belongs to a feature (feature_handlers.cpp) hands it the controls,
// the settings and the files it works on: the date, the message dialog and the ticker in
// calendar/, the picture pane in pictures/, the options in options/, the About box in
// about/, the import in exchange/. No feature calls back into this window.

// The build makes the form header while moc reads this one, so moc could meet it half
// written; moc needs nothing from it, and the compiler sees it once it is whole.
#ifndef Q_MOC_RUN
#include "ui_Calwin.h"
#endif

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class TIniFile;
class Timer16;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;

// What the window does once its close handler has run; the handler may change it.
enum class TCloseAction { KeepOpen, Hide, Free, Minimize };

class TForm1 : public QWidget, public Ui::Form1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Timer16* timScroll = nullptr;
    Timer16* timTimeUpdate = nullptr;

    void ExplorerButton1Click(QObject* Sender);
    void CalCalendarChange(QObject* Sender);
    void FormCreate(QObject* Sender);
    void timScrollTimer(QObject* Sender);
    void btnAddDateClick(QObject* Sender);
    void CalCalendarDblClick(QObject* Sender);
    void btnTodayClick(QObject* Sender);
    void timTimeUpdateTimer(QObject* Sender);
    void btnAboutClick(QObject* Sender);
    void Panel1Resize(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void btnOptionsClick(QObject* Sender);
    void btnRandomPictureClick(QObject* Sender);
    void cmbYearChange(QObject* Sender);
    void cmbMonthChange(QObject* Sender);

    // Reads the iCalendar and vCard files, shows the import's preview and, on OK, writes
    // what it shows. Throws ImportFileError when a file cannot be taken; nothing is then
    // written.
    void openImportPreview(const QStringList& files);

    // The two saves of a close, one file each; FormClose runs them in turn.
    void saveNotesFile();
    void savePictureListFile();

protected:
    void closeEvent(QCloseEvent* event) override;
    // .ics and .vcf files dropped on the window open the import's preview.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void bindHandlers();
    void bindShortcuts();

    // Closes that failed in a row; from the second on, the user may end anyway.
    int failedCloses = 0;
};

extern TForm1* Form1;
// The settings store, opened at start-up on the program directory's settings file.
extern std::unique_ptr<TIniFile> IniFile;
// The message of the date selected in the calendar, at most 255 characters.
extern QString CurrentMessage;

// The full path of one of the program's files: the program directory followed by its name.
std::string programFilePath(const char* fileName);

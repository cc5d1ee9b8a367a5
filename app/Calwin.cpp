#include "app/Calwin.h"

#include "app/program_ending.h"
#include "calendar/unsaved_messages.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/day_key.h"
#include "core/text_codec.h"
#include "desktop/dispatch.h"
#include "desktop/message_dialogs.h"
#include "desktop/program_directory.h"
#include "pictures/Pictures.h"
#include "startup/form_fonts.h"
#include "store/data_directory.h"
#include "store/data_files.h"
#include "store/date_messages.h"
#include "store/file_names.h"
#include "store/profile.h"
#include "widgets/edge_layout.h"
#include "widgets/screen_placement.h"
#include "widgets/timer16.h"

#include <QCloseEvent>
#include <QShortcut>

TForm1* Form1 = nullptr;
std::unique_ptr<TIniFile> IniFile;
QString CurrentMessage;

std::string programFilePath(const char* fileName) {
    return programDirectory() + fileName;
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    buildForm(this, [this] { setupUi(this); });
    // The year list holds every year from 1900 to 2100, so an entry's index is its year
    // minus 1900.
    for (int year = 1900; year <= 2100; ++year) {
        cmbYear->addItem(QString::number(year));
    }
    // Until start-up shows the calendar's date in them, the lists select nothing.
    cmbYear->setItemIndex(-1);
    cmbMonth->setItemIndex(-1);
    txtNotes->setMaxLength(static_cast<int>(kNotesLimit));
    // A screen reader reads the clock when the user goes to it; told of every second, it
    // would keep announcing the time over everything else.
    panTime->setCaptionAnnounced(false);
    installEdgeLayouts(this);
    // The designed place, moved the least that keeps the window on the screen at any scale.
    placeOnPrimaryScreen(this, QPoint(284, 166));
    keepOnScreen(this);
    setAcceptDrops(true); // iCalendar and vCard files to import
    // Assistive technology reads each day's message, in the files' code page, as the
    // description of its cell.
    CalCalendar->setDayMessages([](TDateTime day) {
        return IniFile ? fromFileText(ReadDateMessage(*IniFile, dayKey(day))) : QString();
    });

    // The timers run from the moment the window exists; their ticks are handled by every
    // message loop, the start-up reminder's included.
    timScroll = new Timer16(this);
    timScroll->setObjectName(QStringLiteral("timScroll"));
    timScroll->setInterval(200);
    timTimeUpdate = new Timer16(this);
    timTimeUpdate->setObjectName(QStringLiteral("timTimeUpdate"));
    timTimeUpdate->setInterval(1000);
    bindHandlers();

    ::Form1 = this;
    dispatch([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    forgetAllUnsavedMessages();
    if (::Form1 == this) {
        ::Form1 = nullptr;
    }
}

void TForm1::bindHandlers() {
    connect(ExplorerButton1, &FlatButton::clicked, this,
            handler([this] { ExplorerButton1Click(ExplorerButton1); }));
    connect(CalCalendar, &MonthCalendar::change, this,
            handler([this] { CalCalendarChange(CalCalendar); }));
    connect(timScroll, &Timer16::tick, this, handler([this] { timScrollTimer(timScroll); }));
    connect(btnAddDate, &FlatButton::clicked, this,
            handler([this] { btnAddDateClick(btnAddDate); }));
    connect(CalCalendar, &MonthCalendar::dblClick, this,
            handler([this] { CalCalendarDblClick(CalCalendar); }));
    connect(btnToday, &FlatButton::clicked, this, handler([this] { btnTodayClick(btnToday); }));
    connect(timTimeUpdate, &Timer16::tick, this,
            handler([this] { timTimeUpdateTimer(timTimeUpdate); }));
    connect(btnAbout, &FlatButton::clicked, this, handler([this] { btnAboutClick(btnAbout); }));
    connect(Panel1, &Panel::resized, this, handler([this] { Panel1Resize(Panel1); }));
    connect(btnOptions, &FlatButton::clicked, this,
            handler([this] { btnOptionsClick(btnOptions); }));
    connect(btnRandomPicture, &FlatButton::clicked, this,
            handler([this] { btnRandomPictureClick(btnRandomPicture); }));
    connect(cmbYear, &PickList::change, this, handler([this] { cmbYearChange(cmbYear); }));
    connect(cmbMonth, &PickList::change, this, handler([this] { cmbMonthChange(cmbMonth); }));
    bindShortcuts();
}

void TForm1::bindShortcuts() {
    // The flat buttons never take the focus, so each has a key of its own; Enter on the
    // calendar opens the selected day's message as a double click does.
    const auto bind = [this](const QKeySequence& keys, QWidget* scope, auto action) {
        auto* shortcut = new QShortcut(keys, scope);
        shortcut->setContext(scope == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, handler(action));
    };
    bind(QKeySequence(Qt::Key_Return), CalCalendar, [this] { btnAddDateClick(CalCalendar); });
    bind(QKeySequence(Qt::Key_Enter), CalCalendar, [this] { btnAddDateClick(CalCalendar); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_M), this, [this] { btnAddDateClick(btnAddDate); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_T), this, [this] { btnTodayClick(btnToday); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_P), this, [this] {
        if (panPictures->isVisible()) {
            btnRandomPictureClick(btnRandomPicture);
        }
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_O), this, [this] { btnOptionsClick(btnOptions); });
    bind(QKeySequence(Qt::Key_F1), this, [this] { btnAboutClick(btnAbout); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Q), this,
         [this] { ExplorerButton1Click(ExplorerButton1); });
    // A reader speaks each button's key with its name.
    const std::pair<FlatButton*, QKeySequence> keys[] = {
        {btnAddDate, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {btnToday, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {btnRandomPicture, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {btnOptions, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {btnAbout, QKeySequence(Qt::Key_F1)},
        {ExplorerButton1, QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    for (const auto& [button, key] : keys) {
        button->setProperty("accessibleShortcut", key.toString(QKeySequence::NativeText));
    }
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    // Before any step can stop start-up: a data file found here and never loaded is kept
    // aside by its first save rather than replaced unseen.
    openDataDirectory(programDirectory());
    IniFile = std::make_unique<TIniFile>(programFilePath(kSettingsFileName));
    // The timer holds a 16-bit interval; the setting's low 16 bits are used.
    timScroll->setInterval(
        static_cast<quint16>(IniFile->readInteger("SETTINGS", "ScrollSpeed", 200)));
    txtNotes->setVisible(IniFile->readBool("SETTINGS", "ShowNotes", true));
    LoadPictureList(programFilePath(kPictureListFileName));
    panPictures->setVisible(IniFile->readBool("SETTINGS", "ShowPictures", true));
    applyPicturePlacement(
        *imgImage, static_cast<qint16>(IniFile->readInteger("SETTINGS", "ImagePosition", 0)));
    CalCalendarChange(this);
    timTimeUpdateTimer(this);

    const std::string notesPath = programFilePath(kNotesFileName);
    if (fileExists(notesPath)) {
        const QString notes = fromFileText(loadNotes(notesPath));
        if (notes != txtNotes->text()) {
            txtNotes->setText(notes);
        }
    }

    // The reminder uses the system clock's date, not the calendar's; at start-up both are
    // the same day.
    const std::string reminder = ReadDateMessage(*IniFile, dayKey(currentDateTime()));
    if (!reminder.empty()) {
        showInformationBox(fromFileText(reminder));
    }
    btnRandomPictureClick(this);
}

void TForm1::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/) {
    saveNotesFile();
    savePictureListFile();
}

void TForm1::saveNotesFile() {
    saveNotes(toFileText(txtNotes->text()), programFilePath(kNotesFileName));
}

void TForm1::savePictureListFile() {
    SavePictureList(programFilePath(kPictureListFileName));
}

void TForm1::closeEvent(QCloseEvent* event) {
    TCloseAction action = TCloseAction::Hide;
    if (dispatch([this, &action] { FormClose(this, action); })) {
        failedCloses = 0;
        // A day message that could not be written earlier is tried once more; when it still
        // cannot be, the user is asked at once whether to end without it.
        std::optional<int> status;
        dispatch([&status] { status = endAfterClosingSaves(); });
        if (!status) {
            event->ignore();
            return;
        }
        event->accept();
        if (*status == 0) {
            QCoreApplication::quit();
        } else {
            QCoreApplication::exit(*status);
        }
        return;
    }
    // A failed save keeps the window open, so the user can close again. When the close
    // fails again the cause is lasting, and the user may end the program all the same.
    event->ignore();
    if (++failedCloses < 2) {
        return;
    }
    std::optional<int> status;
    dispatch([this, &status] { status = endAfterFailedClose(*this); });
    if (status) {
        event->accept();
        QCoreApplication::exit(*status);
    }
}

void TForm1::timTimeUpdateTimer(QObject* /*Sender*/) {
    panTime->setCaption(formatDateTime(QStringLiteral("hh:mm:ss"), currentDateTime()));
}

void TForm1::Panel1Resize(QObject* /*Sender*/) {
    // The ticker line ends 15 pixels before the top panel's right edge; below one pixel of
    // width no line is shown.
    const int width = Panel1->width() - panString->x() - 15;
    panString->resize(std::max(width, 0), panString->height());
}

void TForm1::ExplorerButton1Click(QObject* /*Sender*/) {
    close();
}

// The error report, the dispatch helper and the application's notify() backstop: an error
// escaping a handler is reported once and the program goes on.

#include "desktop/application.h"
#include "desktop/dispatch.h"
#include "desktop/error_report.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/message_box_look.h"
#include "tests/support/modal_answer.h"

#include <QFont>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <functional>
#include <stdexcept>

// Raises failures in handlers, timer slots, events and direct calls, and checks the one modal
// report that should follow. A report blocks its caller until it is closed, so a test that expects
// one makes a ReportAnswer first, raises the failure, and then checks done() before reading what
// was seen. Where the failure comes from the event loop, done() is also what runs that loop.
// Handlers are kept as std::function values, declared to Qt's type registry here, so that two
// tests can share one table of errors. The tests need the program's own Application, built in
// main(), for its notify() and its title.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Given to the Application in main() and expected back as the caption of the reports. A test that
// changes the application name has to put this one back, since later tests compare with it.
const QString kTitle = QStringLiteral("Vantry Calendar");

using Report = MessageBoxLook;

// Answers the next report by recording it and pressing OK.
class ReportAnswer {
public:
    // The callback looks before it presses, because the press ends the box. It writes through
    // this, so the object has to stay where it was built.
    ReportAnswer()
        : answer([this](QWidget* box) {
              seen = lookAtMessageBox(box);
              pressButton(box, QStringLiteral("OK"));
          }) {}
    // Check this before reading seen, which stays at its default until a report has been answered.
    bool done() { return answer.done(); }
    // Declared before answer, so it exists before the callback can run and outlives it on
    // destruction.
    Report seen;

private:
    ModalAnswer answer;
};

// An object whose own event handling fails, as a faulty handler outside dispatch would. (A
// failing mouse handler is caught the same way, but Qt's input frames between notify() and
// the handler are built without unwinding cleanup and leak a few bytes.)
class FailingObject : public QObject {
public:
    // QEvent::User is the first type Qt leaves to applications, so the events Qt sends by itself
    // do not set off the failure.
    static constexpr QEvent::Type kFailingEvent = QEvent::User;

protected:
    // Fails for the one chosen type only. Everything else goes on to QObject, so the object still
    // handles its ordinary events.
    bool event(QEvent* event) override {
        if (event->type() == kFailingEvent) {
            throw std::runtime_error("Handled badly");
        }
        return QObject::event(event);
    }
};

using Handler = std::function<void()>;

} // namespace

// Covers the ways an error can reach the report: a direct call, dispatch(), a slot wrapped by
// handler(), and notify() for what none of those caught. The slots share one Application, so a
// test that changes its state restores it.
class ErrorReportTest : public QObject {
    Q_OBJECT
private slots:
    void theReportShowsTheMessageWithAFullStop();
    void theCaptionIsTheTitleCutTo63Characters();
    void aReportWhileOneIsShowingGoesToStandardError();
    void dispatchReportsWhatEscapesAndReturnsFalse_data();
    void dispatchReportsWhatEscapesAndReturnsFalse();
    // Runs on the rows of the dispatch test, so the words of currentErrorMessage() and those of
    // the report cannot drift apart unnoticed.
    void theErrorMessageIsTheReportsText_data() {
        dispatchReportsWhatEscapesAndReturnsFalse_data();
    }
    void theErrorMessageIsTheReportsText();
    void dispatchRunsAQuietHandlerWithoutAReport();
    void theProgramGoesOnAfterAnError();
    void handlerWrapsConnectionsAndPassesArguments();
    void notifyCatchesWhatAnEventHandlerThrows();
    void notifyCatchesWhatATimerSlotThrows();
    void theApplicationNamesItselfAndSubstitutesFormFonts();
};

// The message goes in without a full stop and must come out with exactly one. The rest of the look
// is compared here too, and later tests check only the text or caption they are about.
void ErrorReportTest::theReportShowsTheMessageWithAFullStop() {
    ReportAnswer answer;
    showErrorReport(QStringLiteral("Unable to write to /tmp/VCalend.INI"));
    QVERIFY(answer.done());
    QCOMPARE(answer.seen.objectName, QStringLiteral("errorReport"));
    QCOMPARE(answer.seen.text, QStringLiteral("Unable to write to /tmp/VCalend.INI."));
    QCOMPARE(answer.seen.caption, kTitle);
    QCOMPARE(answer.seen.icon, QMessageBox::Critical);
    QCOMPARE(answer.seen.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(answer.seen.buttonName, QStringLiteral("okButton"));
}

void ErrorReportTest::theCaptionIsTheTitleCutTo63Characters() {
    // 60 letters T and 10 more make 70 characters. The first 63 are the 60 T and "abc", so the cut
    // falls inside the varied part and a limit one too long or too short would show.
    const QString longTitle = QString(60, QLatin1Char('T')) + QStringLiteral("abcdefghij");
    QCoreApplication::setApplicationName(longTitle);
    ReportAnswer answer;
    showErrorReport(QStringLiteral("X"));
    // Put back before the first check: a failed QVERIFY leaves the function at once and would hand
    // the long title to the tests that follow. The report has been closed by now, so its caption
    // is already recorded.
    QCoreApplication::setApplicationName(kTitle);
    QVERIFY(answer.done());
    QCOMPARE(answer.seen.caption, longTitle.left(63));
    QCOMPARE(answer.seen.text, QStringLiteral("X."));
}

// Raises the second report from inside the callback that answers the first, the moment at which
// one box is certainly open.
void ErrorReportTest::aReportWhileOneIsShowingGoesToStandardError() {
    int boxesOpenDuringSecond = 0;
    QString written;
    ModalAnswer first([&](QWidget* box) {
        // Made just before the second report and read before the lambda ends, so only what that
        // report writes is captured.
        CapturedStandardError captured;
        showErrorReport(QStringLiteral("Second"));
        // If the first box is still the active modal window, no other was opened over it, which
        // counts as 1. Any other result counts as 2 and fails the comparison below.
        boxesOpenDuringSecond = QApplication::activeModalWidget() == box ? 1 : 2;
        written = captured.text();
        pressButton(box, QStringLiteral("OK"));
    });
    // Made after first, because answers take windows in the order they were made: the first report
    // goes to first, and a box for the second one would land here.
    NoModalExpected noSecondBox;
    showErrorReport(QStringLiteral("First"));
    QVERIFY(first.done());
    QVERIFY(noSecondBox.clean());
    QCOMPARE(boxesOpenDuringSecond, 1);
    // The line on standard error is the title, a colon and the text with the same added full stop
    // as in a box.
    QCOMPARE(written, QStringLiteral("Vantry Calendar: Second.\n"));
    // The guard is released once the first report is closed.
    ReportAnswer again;
    showErrorReport(QStringLiteral("Third"));
    QVERIFY(again.done());
    QCOMPARE(again.seen.text, QStringLiteral("Third."));
}

void ErrorReportTest::dispatchReportsWhatEscapesAndReturnsFalse_data() {
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QString>("text");
    QTest::newRow("runtime error")
        << Handler([] { throw std::runtime_error("Cannot create file /tmp/VCal01.DAT"); })
        << QStringLiteral("Cannot create file /tmp/VCal01.DAT.");
    // The two bytes C3 84 are one character, U+00C4, in UTF-8. Read as Latin-1 they would become
    // two, so the row fails if what() is decoded in any other way.
    QTest::newRow("message in UTF-8")
        << Handler([] { throw std::runtime_error("Cannot open file /tmp/\xC3\x84rger.DAT"); })
        << QStringLiteral("Cannot open file /tmp/\u00C4rger.DAT.");
    // std::out_of_range derives from std::logic_error, not std::runtime_error, so catching runtime
    // errors alone would miss its text.
    QTest::newRow("logic error") << Handler([] { throw std::out_of_range("Index out of range"); })
                                 << QStringLiteral("Index out of range.");
    QTest::newRow("not a std::exception")
        << Handler([] { throw 42; }) << QStringLiteral("Unknown error.");
    // Without replacement words the box would show nothing but the added full stop.
    QTest::newRow("empty message")
        << Handler([] { throw std::runtime_error(""); }) << QStringLiteral("Unknown error.");
}

void ErrorReportTest::dispatchReportsWhatEscapesAndReturnsFalse() {
    QFETCH(Handler, handler);
    QFETCH(QString, text);
    // Set only after the handler returns, so it stays false when the error really leaves the
    // lambda at the throw.
    bool finished = false;
    ReportAnswer answer;
    // The box is shown and answered within this call, so the result comes back only once the
    // report is closed.
    QVERIFY(!dispatch([&] {
        handler();
        finished = true;
    }));
    QVERIFY(answer.done());
    QCOMPARE(answer.seen.text, text);
    QCOMPARE(answer.seen.caption, kTitle);
    QVERIFY2(!finished, "the error ends the handler where it was raised");
}

// The ending saves name their errors with the same words as the report, without its full
// stop.
void ErrorReportTest::theErrorMessageIsTheReportsText() {
    QFETCH(Handler, handler);
    QFETCH(QString, text);
    QString message;
    try {
        handler();
    } catch (...) {
        // Takes no argument: it works on the exception being handled, so it has to be called
        // inside the catch block.
        message = currentErrorMessage();
    }
    QCOMPARE(message + QLatin1Char('.'), text);
}

void ErrorReportTest::dispatchRunsAQuietHandlerWithoutAReport() {
    NoModalExpected guard;
    int runs = 0;
    // A handler that returns normally makes dispatch() true, the opposite of the failing rows, and
    // it must have run exactly once.
    QVERIFY(dispatch([&] { ++runs; }));
    QCOMPARE(runs, 1);
    QVERIFY(guard.clean());
}

void ErrorReportTest::theProgramGoesOnAfterAnError() {
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, handler([&] {
        // Only the first tick fails. A later failure would open a report that no answer is waiting
        // for.
        if (++ticks == 1) {
            throw std::runtime_error("Not enough timers available");
        }
    }));
    ReportAnswer answer;
    timer.start(5);
    // Nothing has run the event loop since the timer was started, so the waiting done() does is
    // what lets the first tick happen.
    QVERIFY(answer.done());
    QCOMPARE(answer.seen.text, QStringLiteral("Not enough timers available."));
    // Three ticks mean at least two came after the failed one: the error neither stopped the timer
    // nor broke its connection.
    QVERIFY(QTest::qWaitFor([&] { return ticks >= 3; }));
}

void ErrorReportTest::handlerWrapsConnectionsAndPassesArguments() {
    QPushButton button;
    // clicked carries a bool, yet the lambda takes nothing, so the wrapper must accept a slot with
    // fewer arguments than the signal.
    connect(&button, &QPushButton::clicked, this,
            handler([] { throw std::runtime_error("Clicked badly"); }));
    ReportAnswer answer;
    button.click();
    QVERIFY(answer.done());
    QCOMPARE(answer.seen.text, QStringLiteral("Clicked badly."));

    QSpinBox spin;
    int value = 0;
    // The other half of the wrapper's duty: a slot that takes the argument receives it unchanged.
    // Setting 5 differs from the spin box's initial 0, so the signal is sent.
    connect(&spin, &QSpinBox::valueChanged, this, handler([&](int v) { value = v; }));
    spin.setValue(5);
    QCOMPARE(value, 5);
}

void ErrorReportTest::notifyCatchesWhatAnEventHandlerThrows() {
    FailingObject failing;
    {
        ReportAnswer answer;
        QEvent event(FailingObject::kFailingEvent);
        // sendEvent() passes through notify(), which stops the exception and answers false, as for
        // an event nobody handled. The event lives on the stack because sending is finished on
        // return.
        QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
        QVERIFY(answer.done());
        QCOMPARE(answer.seen.text, QStringLiteral("Handled badly."));
        QCOMPARE(answer.seen.caption, kTitle);
    }
    ReportAnswer posted;
    // A posted event belongs to Qt's queue, which deletes it after delivery, so it is made with
    // new. It is delivered only when done() runs the loop.
    QCoreApplication::postEvent(&failing, new QEvent(FailingObject::kFailingEvent));
    QVERIFY(posted.done());
    QCOMPARE(posted.seen.text, QStringLiteral("Handled badly."));
}

void ErrorReportTest::notifyCatchesWhatATimerSlotThrows() {
    ReportAnswer answer;
    // The lambda is deliberately not wrapped in handler(), so its error passes out of the slot and
    // only notify() is left to catch it.
    QTimer::singleShot(0, this, [] { throw std::runtime_error("Tick failed"); });
    QVERIFY(answer.done());
    QCOMPARE(answer.seen.text, QStringLiteral("Tick failed."));
    bool later = false;
    // A second shot that arrives shows that the loop still delivers timers after the error.
    QTimer::singleShot(0, this, [&] { later = true; });
    QVERIFY(QTest::qWaitFor([&] { return later; }));
}

void ErrorReportTest::theApplicationNamesItselfAndSubstitutesFormFonts() {
    QCOMPARE(QGuiApplication::applicationDisplayName(), kTitle);
    // Family names that forms ask for, with substitutes that must be among those registered.
    // Further substitutes are allowed, and their order is not checked.
    const struct {
        const char* family;
        QStringList substitutes;
    } cases[] = {
        {"System", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"MS Sans Serif", {QStringLiteral("Liberation Sans")}},
        {"Arial", {QStringLiteral("Liberation Sans")}},
        {"Times New Roman", {QStringLiteral("Liberation Serif")}},
    };
    for (const auto& c : cases) {
        const QStringList found = QFont::substitutes(QString::fromLatin1(c.family));
        for (const QString& substitute : c.substitutes) {
            // Compared without regard to case. On failure the message is the family, which tells
            // the cases apart.
            QVERIFY2(found.contains(substitute, Qt::CaseInsensitive), c.family);
        }
    }
}

// Written out instead of QTEST_MAIN, which would build a plain QApplication without the program's
// notify() and font substitutions. The application comes first, since the tests make widgets and
// timers that need it.
int main(int argc, char** argv) {
    Application application(argc, argv, kTitle);
    ErrorReportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "error_report_test.moc"

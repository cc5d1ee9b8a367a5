/*
 * Drives a SpinEdit, a number field with an up and a down arrow, by key, mouse and focus events in
 * a window that is really shown. A fresh window is built for each test row with the focus in a
 * second field, so entering and leaving the spin edit are explicit steps. Functions ending in
 * _data fill the table for the test named without that ending. The tables rest on the default
 * limits of 10 and 2000, so a change of those defaults changes many expected values here.
 */
#include "widgets/spin_edit.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// A window holding the spin edit and a second field, so the focus can move between them.
struct SpinWindow {
    // Adding the fields to the window's layout makes the window their parent, so it deletes them
    // and the raw pointers need no cleanup. The second field goes in first, which puts it before
    // the spin edit in the tab order; tabbingInSelectsNothing relies on that.
    SpinWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(spin);
    }
    QLineEdit* edit() const { return spin->lineEdit(); }

    QWidget window;
    QLineEdit* other = new QLineEdit;
    SpinEdit* spin = new SpinEdit;
};

class SpinEditTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row. A widget has the keyboard focus only in an active
    // window, so the wait must come before setFocus, or the focus checks in the tests would fail.
    void init() {
        fixture = std::make_unique<SpinWindow>();
        fixture->window.show();
        fixture->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture->window));
        fixture->other->setFocus();
    }
    // Destroying the window takes both fields along, so no text and no connection made to the old
    // spin edit lasts into the next row.
    void cleanup() { fixture.reset(); }

    void startsAtTheLowerLimit() {
        QCOMPARE(fixture->spin->minValue(), 10);
        QCOMPARE(fixture->spin->maxValue(), 2000);
        QCOMPARE(fixture->edit()->text(), QStringLiteral("10"));
    }

    // value() reads the text as it stands and does not clamp: -5 and 99999 come back although they
    // lie outside 10 to 2000. Text that is not wholly an int reads as 10, the same number as the
    // lower limit; 99999999999 is such a case, being above 2147483647.
    void valueReadsTheWholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("in range") << "200" << 200;
        QTest::newRow("empty") << "" << 10;
        QTest::newRow("letters") << "abc" << 10;
        QTest::newRow("decimal") << "12.5" << 10;
        QTest::newRow("negative, below the limit") << "-5" << -5;
        QTest::newRow("plus sign") << "+30" << 30;
        QTest::newRow("above the limit") << "99999" << 99999;
        QTest::newRow("sign alone") << "-" << 10;
        QTest::newRow("too large for an int") << "99999999999" << 10;
        QTest::newRow("inner space") << "1 0" << 10;
    }
    void valueReadsTheWholeNumber() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // Setting the text sends no key presses, so letters and spaces get in here that typing
        // would not put there.
        fixture->edit()->setText(text);
        QCOMPARE(fixture->spin->value(), expected);
    }

    // A number outside the limits becomes the limit it passed: 0 and -40 give 10, 65535 gives
    // 2000. The limits themselves stay as they are.
    void setValueClampsToTheNearerLimit_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside") << 500 << "500";
        QTest::newRow("lower limit") << 10 << "10";
        QTest::newRow("upper limit") << 2000 << "2000";
        QTest::newRow("below") << 0 << "10";
        QTest::newRow("negative") << -40 << "10";
        QTest::newRow("above") << 65535 << "2000";
    }
    void setValueClampsToTheNearerLimit() {
        QFETCH(int, value);
        QFETCH(QString, shown);
        fixture->spin->setValue(value);
        // The text is compared because value() would not tell a clamped field from one that merely
        // reads well.
        QCOMPARE(fixture->edit()->text(), shown);
    }

    // Leaving rewrites the text only for a number out of range. "+30" is in range and keeps its
    // plus sign, and "12.5" or an empty field stays even though value() reads it as 10.
    void leavingTheFieldClampsANumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("below") << "5"
                               << "10";
        QTest::newRow("negative") << "-5"
                                  << "10";
        QTest::newRow("above") << "99999"
                               << "2000";
        QTest::newRow("inside keeps its form") << "+30"
                                               << "+30";
        QTest::newRow("not a number stays") << "12.5"
                                            << "12.5";
        QTest::newRow("empty stays") << ""
                                     << "";
    }
    void leavingTheFieldClampsANumber() {
        QFETCH(QString, typed);
        QFETCH(QString, afterwards);
        // The field must hold the focus first, since losing it is what triggers the clamping. The
        // check on the inner edit also shows that focus given to the spin edit is passed on to it.
        fixture->spin->setFocus(Qt::TabFocusReason);
        QVERIFY(fixture->edit()->hasFocus());
        fixture->edit()->setText(typed);
        fixture->other->setFocus(Qt::TabFocusReason);
        QCOMPARE(fixture->edit()->text(), afterwards);
    }

    // A step takes value(), adds or subtracts one and clamps the result. Empty text reads as 10,
    // so up gives 11; 99999 goes down to 99998 and is then clamped to 2000, where clamping first
    // would have given 1999.
    void keysAndArrowsStepByOne_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("useKey");
        QTest::addColumn<bool>("upwards");
        QTest::addColumn<QString>("afterwards");
        for (bool useKey : {true, false}) {
            const char* how = useKey ? "key" : "arrow";
            QTest::addRow("%s up", how) << "100" << useKey << true << "101";
            QTest::addRow("%s down", how) << "100" << useKey << false << "99";
            QTest::addRow("%s up at the upper limit", how) << "2000" << useKey << true << "2000";
            QTest::addRow("%s down at the lower limit", how) << "10" << useKey << false << "10";
            QTest::addRow("%s up from empty", how) << "" << useKey << true << "11";
            QTest::addRow("%s down from far above", how) << "99999" << useKey << false << "2000";
        }
    }
    void keysAndArrowsStepByOne() {
        QFETCH(QString, start);
        QFETCH(bool, useKey);
        QFETCH(bool, upwards);
        QFETCH(QString, afterwards);
        // With the focus inside before the text is set, neither an entry nor an exit happens
        // during the step, so "99999" reaches it unclamped.
        fixture->spin->setFocus(Qt::TabFocusReason);
        fixture->edit()->setText(start);
        if (useKey) {
            QTest::keyClick(fixture->edit(), upwards ? Qt::Key_Up : Qt::Key_Down);
        } else {
            QToolButton* arrow = upwards ? fixture->spin->upButton() : fixture->spin->downButton();
            QTest::mouseClick(arrow, Qt::LeftButton);
        }
        QCOMPARE(fixture->edit()->text(), afterwards);
    }

    // The next test counts steps from this delay and interval, so they must change together. An
    // arrow that takes no focus itself leaves it in the edit during a click.
    void arrowsRepeatWhileHeld() {
        for (QToolButton* arrow : {fixture->spin->upButton(), fixture->spin->downButton()}) {
            QVERIFY(arrow->autoRepeat());
            QCOMPARE(arrow->autoRepeatDelay(), 400);
            QCOMPARE(arrow->autoRepeatInterval(), 100);
            QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
        }
    }

    // Held down, an arrow steps first after 400 ms and then every 100 ms; a late timer can
    // only give fewer steps, never more.
    void holdingAnArrowRepeatsTheStep() {
        SpinEdit* spin = fixture->spin;
        spin->setValue(500);
        QToolButton* up = spin->upButton();
        const QPoint middle = up->rect().center();
        QElapsedTimer held;
        QTest::mousePress(up, Qt::LeftButton, {}, middle);
        held.start();
        QTest::qWait(300);
        const int beforeTheDelay = spin->value() - 500;
        QTest::qWait(700);
        const qint64 heldMs = held.elapsed();
        const int whileHeld = spin->value() - 500;
        QTest::mouseRelease(up, Qt::LeftButton, {}, middle);
        const int afterRelease = spin->value() - 500;
        if (heldMs < 390) {
            QCOMPARE(beforeTheDelay, 0);
        }
        // 1000 ms held: steps at 400, 500 ... 1000 ms at most.
        const int most = static_cast<int>((heldMs - 400) / 100) + 1;
        // With 1050 ms held, most is 650 / 100 + 1 = 7, as the integer division drops the
        // unfinished interval. The lower bound of 2 leaves room for timers that run late on a busy
        // machine.
        QVERIFY2(whileHeld >= 2 && whileHeld <= most,
                 qPrintable(QStringLiteral("%1 steps in %2 ms").arg(whileHeld).arg(heldMs)));
        // The release may add one last step of its own, but the repeating has to stop with it.
        QVERIFY(afterRelease - whileHeld <= 1);

        // The down arrow the same way.
        spin->setValue(500);
        QToolButton* down = spin->downButton();
        QTest::mousePress(down, Qt::LeftButton, {}, down->rect().center());
        QTest::qWait(750);
        QTest::mouseRelease(down, Qt::LeftButton, {}, down->rect().center());
        // In 750 ms the repeats fall due at 400, 500, 600 and 700 ms, which with one more at the
        // release gives about 495. The range accepts 2 to 8 steps.
        QVERIFY2(spin->value() <= 498 && spin->value() >= 492,
                 qPrintable(QString::number(spin->value())));
    }

    // An arrow pressed from elsewhere first moves the focus in, so the entry handler sees
    // the old value; only then is the step taken.
    void arrowMovesTheFocusInBeforeStepping() {
        SpinEdit* spin = fixture->spin;
        // The handler tells the two orders apart. Focus first: it sees 2000, sets 200, and the
        // step gives 199. Step first: it would see 1999, leave it alone, and the test would end at
        // 1999.
        QObject::connect(spin, &SpinEdit::entered, spin, [spin] {
            if (spin->value() <= 10 || spin->value() >= 2000) {
                spin->setValue(200);
            }
        });
        spin->setValue(2000);
        QVERIFY(fixture->other->hasFocus());
        QTest::mouseClick(spin->downButton(), Qt::LeftButton);
        QVERIFY(fixture->edit()->hasFocus());
        QCOMPARE(spin->value(), 199);
    }

    // An arrow click with the focus already inside is no new entry, so the count stays at 1;
    // coming back by mouse counts just as coming in by Tab does.
    void enteredFiresOnEachEntryOnly() {
        QSignalSpy entered(fixture->spin, &SpinEdit::entered);
        fixture->spin->setFocus(Qt::TabFocusReason);
        QCOMPARE(entered.size(), 1);
        QTest::mouseClick(fixture->spin->upButton(), Qt::LeftButton);
        QCOMPARE(entered.size(), 1);
        fixture->other->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(fixture->edit(), Qt::LeftButton);
        QCOMPARE(entered.size(), 2);
    }

    // A plain QLineEdit selects its whole text when tabbed into, and the next key would then
    // replace the number. Here the cursor stands at the end instead, position 4 after "1234".
    void tabbingInSelectsNothing() {
        fixture->spin->setValue(1234);
        QTest::keyClick(fixture->other, Qt::Key_Tab);
        QVERIFY(fixture->edit()->hasFocus());
        QVERIFY(!fixture->edit()->hasSelectedText());
        QCOMPARE(fixture->edit()->cursorPosition(), 4);
    }

    // The filter works key by key: in "1x2" the x is dropped and the 2 after it still goes in. The
    // decimal separator is let through although value() does not read such text as a whole number.
    void typedCharactersAreFiltered_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("digit") << "5"
                               << "5";
        QTest::newRow("minus") << "-"
                               << "-";
        QTest::newRow("plus") << "+"
                              << "+";
        // The separator is asked of the system locale, so the row holds on machines that write a
        // comma as well as on those that write a point.
        QTest::newRow("decimal separator")
            << QLocale::system().decimalPoint() << QLocale::system().decimalPoint();
        QTest::newRow("letter") << "a"
                                << "";
        QTest::newRow("space") << " "
                               << "";
        QTest::newRow("mixed") << "1x2"
                               << "12";
    }
    void typedCharactersAreFiltered() {
        QFETCH(QString, typed);
        QFETCH(QString, afterwards);
        fixture->spin->setFocus(Qt::TabFocusReason);
        fixture->edit()->clear();
        QTest::keyClicks(fixture->edit(), typed);
        QCOMPARE(fixture->edit()->text(), afterwards);
    }

    // Editing keys arrive as key presses too, so the character filter has to let them pass. The
    // cursor is put at the end so that Backspace removes the 3.
    void controlKeysStillEdit() {
        fixture->spin->setFocus(Qt::TabFocusReason);
        fixture->edit()->setText(QStringLiteral("123"));
        fixture->edit()->end(false);
        QTest::keyClick(fixture->edit(), Qt::Key_Backspace);
        QCOMPARE(fixture->edit()->text(), QStringLiteral("12"));
        QTest::keyClick(fixture->edit(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(fixture->edit()->selectedText(), QStringLiteral("12"));
        QTest::keyClick(fixture->edit(), Qt::Key_Delete);
        QCOMPARE(fixture->edit()->text(), QString());
    }

    // Return has to travel from the inner edit up to the dialog, which then clicks its default
    // button. A new dialog's result is Rejected, so Accepted can only come from that click.
    void enterReachesTheDefaultButton() {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* spin = new SpinEdit;
        auto* ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        layout->addWidget(spin);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        spin->setFocus(Qt::TabFocusReason);
        // 5 is below the lower limit, so clamping on the way out would show as "10" in the last
        // check.
        spin->lineEdit()->setText(QStringLiteral("5"));
        QTest::keyClick(spin->lineEdit(), Qt::Key_Return);
        QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
        // The dialog closing is no move to another control: the typed number stays.
        QCOMPARE(spin->lineEdit()->text(), QStringLiteral("5"));
    }

private:
    // Rebuilt by init and emptied by cleanup, so it is set throughout a test function.
    std::unique_ptr<SpinWindow> fixture;
};

QTEST_MAIN(SpinEditTest)
#include "spin_edit_test.moc"

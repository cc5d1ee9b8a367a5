// The helper that answers modal windows from inside their loops.

#include "desktop/message_dialogs.h"
#include "tests/support/modal_answer.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// A clickable label standing for a button that is not a QAbstractButton.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Counts releases, so a test can tell that both ways of naming the label reached it.
    int clicks = 0;

protected:
    // The event is not passed on to QLabel: the count is the only effect, and the dialog stays
    // open.
    void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
};

// One real button that accepts the dialog and one label that only counts, so a test can press the
// label repeatedly and still end the dialog afterwards.
class TwoButtonDialog : public QDialog {
public:
    TwoButtonDialog() {
        auto* ok = new QPushButton(QStringLiteral("&Yes"), this);
        ok->setObjectName(QStringLiteral("btnYes"));
        // Accepting ends exec(), which then returns Accepted, the value the tests compare.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        label = new ClickLabel(QStringLiteral("Site"), this);
        label->setObjectName(QStringLiteral("lblSite"));
        // There is no layout, so the label is placed by hand, below the button at the top left.
        // Overlapping widgets could take each other's clicks.
        label->move(0, 40);
        label->resize(60, 20);
    }
    // Owned by the dialog as its child, so it is valid as long as the dialog is and must not be
    // deleted.
    ClickLabel* label;
};

} // namespace

// Tests the helper the other dialog tests rely on. Answers form a queue in the order they were
// made: a window goes to the next unused one, and a window left over is closed and counted as a
// failure, so a test cannot hang in a modal loop.
class ModalAnswerTest : public QObject {
    Q_OBJECT
private slots:
    void answersTakeWindowsInTheOrderTheyWereMade();
    void aWindowOpenedInsideACallbackGoesToTheNextAnswer();
    void aDialogShownAgainIsAnsweredAgain();
    void buttonsAreFoundByNameOrCaption();
    void unexpectedWindowsAreRecordedAndClosed();
    void expectMessageBoxComparesCaptionAndText();
    void aWindowLeftOpenIsClosedWhenTheTimeIsUp();
    void aWindowNoAnswerWaitsForIsClosed();
};

void ModalAnswerTest::answersTakeWindowsInTheOrderTheyWereMade() {
    QStringList seen;
    ModalAnswer first([&](QWidget* box) {
        seen << QStringLiteral("first:") + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    ModalAnswer second([&](QWidget* box) {
        seen << QStringLiteral("second:") + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    // Box A is closed by first before B is even opened, so the order of the records shows which
    // answer met which box.
    showInformationBox(QStringLiteral("A"));
    showErrorBox(QStringLiteral("B"));
    QVERIFY(first.done());
    QVERIFY(second.done());
    QCOMPARE(seen, (QStringList{QStringLiteral("first:A"), QStringLiteral("second:B")}));
}

void ModalAnswerTest::aWindowOpenedInsideACallbackGoesToTheNextAnswer() {
    QStringList seen;
    ModalAnswer outer([&](QWidget* box) {
        // Opens a second box while the first is still up. The call returns only when inner has
        // closed that box, so "inner:inner" is recorded before "outer:outer", though outer was
        // made and called first.
        showErrorBox(QStringLiteral("inner"));
        seen << QStringLiteral("outer:") + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    ModalAnswer inner([&](QWidget* box) {
        seen << QStringLiteral("inner:") + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    showInformationBox(QStringLiteral("outer"));
    QVERIFY(outer.done());
    QVERIFY(inner.done());
    QCOMPARE(seen, (QStringList{QStringLiteral("inner:inner"), QStringLiteral("outer:outer")}));
}

// Both runs use the same dialog object, so the helper must not skip a window merely because it has
// answered it before.
void ModalAnswerTest::aDialogShownAgainIsAnsweredAgain() {
    TwoButtonDialog dialog;
    int answered = 0;
    ModalAnswer first([&](QWidget* window) {
        ++answered;
        // The caption is "&Yes", and it is found here without the ampersand. The second answer
        // uses the object name.
        pressButton(window, QStringLiteral("Yes"));
    });
    ModalAnswer second([&](QWidget* window) {
        ++answered;
        pressButton(window, QStringLiteral("btnYes"));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(answered, 2);
}

void ModalAnswerTest::buttonsAreFoundByNameOrCaption() {
    TwoButtonDialog dialog;
    ModalAnswer answer([&](QWidget* window) {
        // Once by object name and once by text, which makes two clicks on the same label. Neither
        // closes the dialog, so the last press has to.
        pressButton(window, QStringLiteral("lblSite"));
        pressButton(window, QStringLiteral("Site"));
        QCOMPARE(dialog.label->clicks, 2);
        pressButton(window, QStringLiteral("&Yes"));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answer.done());
}

void ModalAnswerTest::unexpectedWindowsAreRecordedAndClosed() {
    NoModalExpected guard;
    QVERIFY(guard.clean());
    // Announced before the box appears, because the warning is logged while it is being closed.
    // The test library fails the test if the announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, "unexpected modal window: Error|Surprise");
    showErrorBox(QStringLiteral("Surprise"));
    // The guard is clean until the first window appears. Afterwards it holds an entry made of
    // caption, bar and text.
    QVERIFY(!guard.clean());
    QCOMPARE(guard.seen(), QStringList{QStringLiteral("Error|Surprise")});
}

void ModalAnswerTest::expectMessageBoxComparesCaptionAndText() {
    {
        // The inner block ends this expectation before the next is made, so the second box can
        // only meet the second one.
        ExpectMessageBox expected(QStringLiteral("Information"), QStringLiteral("Hello"));
        showInformationBox(QStringLiteral("Hello"));
        QVERIFY2(expected.matched(), qPrintable(expected.seen()));
    }
    ExpectMessageBox expected(QStringLiteral("Information"), QStringLiteral("Hello"));
    showErrorBox(QStringLiteral("Hello"));
    // A mismatch is recorded, not raised: the box has been closed all the same, or showErrorBox()
    // would not have returned, and the caller decides by matched().
    QVERIFY(!expected.matched());
    QCOMPARE(expected.seen(), QStringLiteral("Error|Hello"));
}

void ModalAnswerTest::aWindowLeftOpenIsClosedWhenTheTimeIsUp() {
    // The callback does nothing, so only the limit of 100 can end the box.
    ModalAnswer forgetful([](QWidget*) {}, 100);
    // Applies to the next check made, which is the failure the helper records when it closes the
    // box. If the helper recorded none, the expectation would fall on the passing done() below and
    // fail the test as an unexpected pass.
    QEXPECT_FAIL("", "the answer leaves the box open, which fails the test", Continue);
    showInformationBox(QStringLiteral("Nobody presses OK"));
    // An answer counts as done once its callback has run, even though it left the box open.
    QVERIFY(forgetful.done());
    QVERIFY(!QApplication::activeModalWidget());
}

void ModalAnswerTest::aWindowNoAnswerWaitsForIsClosed() {
    ModalAnswer only([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
    showInformationBox(QStringLiteral("Answered"));
    QVERIFY(only.done());
    // The only answer is used up by now, so the helper itself has to close the second box and
    // record the failure this line expects.
    QEXPECT_FAIL("", "no answer is left for the second box, which fails the test", Continue);
    showInformationBox(QStringLiteral("Nobody waits for this"));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(ModalAnswerTest)
#include "modal_answer_test.moc"

// The program's own message boxes, driven as the user meets them.

#include "desktop/message_dialogs.h"
#include "tests/support/message_box_look.h"
#include "tests/support/modal_answer.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

// A plain function pointer: Qt's type registry cannot name a std::function of a reference.
using ShowBox = void (*)(const QString&);
// The show column keeps this pointer in a variant, from which QFETCH takes it back by its exact
// type.
Q_DECLARE_METATYPE(ShowBox)

namespace {

using SeenBox = MessageBoxLook;

} // namespace

// Each show function and askYesNo() return only when their box has been closed, so a test first
// makes a ModalAnswer whose callback looks at the box and then closes it. What the callback saw is
// copied into a local and compared after the call.
class MessageDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void eachKindHasItsCaptionIconAndOneOkButton_data();
    void eachKindHasItsCaptionIconAndOneOkButton();
    void theBoxIsCentredAndWrapsLongText();
    void theBoxIsDismissedByItsButtonEnterOrEscape_data();
    void theBoxIsDismissedByItsButtonEnterOrEscape();
    void textIsShownAsPlainText();
    void theQuestionDefaultsToNo_data();
    void theQuestionDefaultsToNo();
};

// One row for each show function, so the shared checks run on both kinds. The cast to ShowBox
// gives the value the same type as the column, which the test library checks.
void MessageDialogsTest::eachKindHasItsCaptionIconAndOneOkButton_data() {
    QTest::addColumn<ShowBox>("show");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::newRow("information") << ShowBox(&showInformationBox) << QStringLiteral("informationBox")
                                 << QStringLiteral("Information") << int(QMessageBox::Information);
    QTest::newRow("error") << ShowBox(&showErrorBox) << QStringLiteral("errorBox")
                           << QStringLiteral("Error") << int(QMessageBox::Critical);
}

void MessageDialogsTest::eachKindHasItsCaptionIconAndOneOkButton() {
    QFETCH(ShowBox, show);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    SeenBox seen;
    ModalAnswer answer([&](QWidget* box) {
        seen = lookAtMessageBox(box);
        // Pressed by object name here and by caption in other tests, so both ways of finding the
        // button are used on these boxes.
        pressButton(box, QStringLiteral("okButton"));
    });
    show(QStringLiteral("Dentist at nine"));
    QVERIFY(answer.done());
    QCOMPARE(seen.objectName, objectName);
    QCOMPARE(seen.caption, caption);
    // Unlike an error report, the box shows its text as given, with no full stop added.
    QCOMPARE(seen.text, QStringLiteral("Dentist at nine"));
    QCOMPARE(int(seen.icon), icon);
    // The ampersand marks the access key and is part of the caption as recorded.
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("&OK")});
    QCOMPARE(seen.buttonName, QStringLiteral("okButton"));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
}

// Checks the place of the box for a short and a long message, since the box has to be centred with
// the size it ends up with, and then checks the wrapping on an error box.
void MessageDialogsTest::theBoxIsCentredAndWrapsLongText() {
    QString text;
    for (int i = 0; i < 60; ++i) {
        // The words run from "word0 " to "word59 ". Ten of them have 6 characters and fifty have
        // 7, so the message is 410 characters long.
        text += QStringLiteral("word%1 ").arg(i);
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& message : {QStringLiteral("Short"), text}) {
        SeenBox seen;
        ModalAnswer answer([&](QWidget* box) {
            seen = lookAtMessageBox(box);
            pressButton(box, QStringLiteral("OK"));
        });
        showInformationBox(message);
        QVERIFY(answer.done());
        // Centres are whole pixels, so halving an odd difference can move one by a pixel. Anything
        // beyond that is a misplaced box.
        QVERIFY2(qAbs(seen.frame.center().x() - area.center().x()) <= 1, qPrintable(message));
        QVERIFY2(qAbs(seen.frame.center().y() - area.center().y()) <= 1, qPrintable(message));
        // A centred box could still be larger than the screen, so its whole frame must also lie in
        // the available area.
        QVERIFY(area.contains(seen.frame));
    }
    // The width the text would need on a single line in the application's font. The box below must
    // be narrower than this, which it can only be if the text was broken.
    const int oneLine = QFontMetrics(QApplication::font()).horizontalAdvance(text);
    SeenBox seen;
    ModalAnswer answer([&](QWidget* box) {
        seen = lookAtMessageBox(box);
        pressButton(box, QStringLiteral("OK"));
    });
    showErrorBox(text);
    QVERIFY(answer.done());
    QVERIFY2(seen.width < oneLine, "the long text is wrapped onto several lines");
}

void MessageDialogsTest::theBoxIsDismissedByItsButtonEnterOrEscape_data() {
    QTest::addColumn<int>("key");
    // Key 0 is no key at all: it tells the test to use the mouse instead.
    QTest::newRow("OK button") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void MessageDialogsTest::theBoxIsDismissedByItsButtonEnterOrEscape() {
    QFETCH(int, key);
    ModalAnswer answer([&](QWidget* box) {
        if (key == 0) {
            // A real click at the button's middle, so it also needs the button to be visible and
            // enabled.
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        } else {
            // The key goes to the box itself, which has to pass Enter on to its default button and
            // treat Escape as closing.
            QTest::keyClick(box, Qt::Key(key));
        }
    });
    showInformationBox(QStringLiteral("Closes"));
    QVERIFY(answer.done());
    // A box that was answered but stayed up would still be the active modal window here.
    QVERIFY(!QApplication::activeModalWidget());
}

void MessageDialogsTest::textIsShownAsPlainText() {
    QMessageBox* seen = nullptr;
    // A check that fails in this lambda leaves only the lambda, before the button is pressed. The
    // helper then has to close the box when its time is up, and the test goes on after
    // showErrorBox().
    ModalAnswer answer([&](QWidget* box) {
        seen = qobject_cast<QMessageBox*>(box);
        QVERIFY(seen);
        // With automatic detection Qt would take a text with tags for rich text, so the format has
        // to be set outright.
        QCOMPARE(seen->textFormat(), Qt::PlainText);
        // What the box shows, and what a reader reads of it, is the text with its tags.
        auto* label = seen->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
                 QStringLiteral("<b>not bold</b>"));
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value),
                 QStringLiteral("<b>not bold</b>"));
        // Drawn as rich text, the tags would vanish and the label would be narrower than
        // the literal text.
        QVERIFY(label->sizeHint().width() >=
                label->fontMetrics().horizontalAdvance(QStringLiteral("<b>not bold</b>")));
        pressButton(box, QStringLiteral("OK"));
    });
    showErrorBox(QStringLiteral("<b>not bold</b>"));
    QVERIFY(answer.done());
}

// An answer is "Return", "Escape" or "Y" for a key, or else the object name of the button to
// press. Only the Yes button and its key may give true.
void MessageDialogsTest::theQuestionDefaultsToNo_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter takes the default") << QStringLiteral("Return") << false;
    QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    QTest::newRow("the Yes button") << QStringLiteral("yesButton") << true;
    QTest::newRow("the No button") << QStringLiteral("noButton") << false;
    QTest::newRow("Y, its access key") << QStringLiteral("Y") << true;
}

void MessageDialogsTest::theQuestionDefaultsToNo() {
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    SeenBox seen;
    ModalAnswer modal([&](QWidget* box) {
        seen = lookAtMessageBox(box);
        if (answer == QStringLiteral("Return")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (answer == QStringLiteral("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (answer == QStringLiteral("Y")) {
            // Sent without Alt: a message box takes the bare access key of a button as a press of
            // it.
            QTest::keyClick(box, Qt::Key_Y);
        } else {
            // The remaining rows hold button names, so a new row with a button needs no branch of
            // its own.
            pressButton(box, answer);
        }
    });
    // Returns true for Yes alone. Escape has to count as No, so closing the question never agrees
    // to it.
    const bool result = askYesNo(QStringLiteral("Vantry Calendar"), QStringLiteral("End?"));
    QVERIFY(modal.done());
    QCOMPARE(result, yes);
    QCOMPARE(seen.objectName, QStringLiteral("questionBox"));
    QCOMPARE(seen.caption, QStringLiteral("Vantry Calendar"));
    QCOMPARE(seen.text, QStringLiteral("End?"));
    QCOMPARE(int(seen.icon), int(QMessageBox::Warning));
    // The extra parentheses keep the comma between the captions from splitting the macro's
    // arguments, as braces do not protect it.
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
}

QTEST_MAIN(MessageDialogsTest)
#include "message_dialogs_test.moc"

// The edits whose text is stored refuse the characters the files' code page cannot hold,
// visibly, however they come in; the characters it can hold go in as before.

#include "platform/notes_memo.h"
#include "platform/text_codec.h"
#include "platform/unstorable_input.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <memory>

// Lets the enum be a column type for addColumn() and QFETCH. The macro must stand outside any
// namespace, which is why it is used here and again after Way.
Q_DECLARE_METATYPE(CodePage)

namespace {

// The routes by which text reaches an edit: key events, the clipboard with Ctrl+V, and the commit
// of an input method.
enum class Way { typed, pasted, composed };

} // namespace

Q_DECLARE_METATYPE(Way)

class UnstorableInputTest : public QObject {
    Q_OBJECT

private slots:
    // Every row starts with two empty edits in an active window. Only the line edit is given the
    // refusal by a call; the memo is expected to refuse by itself. A tooltip belongs to the
    // application and not to the window, so one left by an earlier test is hidden.
    void init() {
        window = std::make_unique<QWidget>();
        memo = new NotesMemo(window.get());
        memo->setGeometry(0, 0, 146, 190);
        line = new QLineEdit(window.get());
        line->setGeometry(150, 0, 200, 22);
        refuseUnstorableInput(line);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QToolTip::hideText();
    }
    // The tooltip goes first, while the edit it may belong to still exists; the window then
    // deletes both edits.
    void cleanup() {
        QToolTip::hideText();
        window.reset();
    }

    void onlyWhatTheCodePageHoldsGoesIn_data() {
        QTest::addColumn<bool>("inMemo");
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");    // what the edit holds afterwards
        QTest::addColumn<QString>("refused"); // the character the tooltip names, if any

        const QString polish = QStringLiteral("\u0141\u00F3d\u017A, \u017C\u00F3\u0142\u0107");
        const QString japanese = QStringLiteral("\u65E5");
        // Each case runs once against the memo and once against the line edit, with the same
        // expectations.
        for (const bool inMemo : {true, false}) {
            const char* edit = inMemo ? "memo" : "line";
            // Fills in the first column and returns the row, so each call appends the other five
            // in the order of the addColumn() calls.
            const auto row = [&](const char* name) -> QTestData& {
                QTestData& data = QTest::addRow("%s: %s", edit, name);
                data << inMemo;
                return data;
            };
            row("Polish typed, Central European")
                << CodePage::windows1250 << Way::typed << polish << polish << QString();
            row("Polish pasted, Central European")
                << CodePage::windows1250 << Way::pasted << polish << polish << QString();
            row("Polish typed, Western: only the letters it holds")
                << CodePage::windows1252 << Way::typed << polish
                << QStringLiteral("\u00F3d, \u00F3")
                << QStringLiteral("\u0107"); // the tooltip names the last one refused
            // A paste is judged as a whole, so one letter that does not fit keeps out the a, b and
            // c around it too.
            row("Polish pasted, Western: the whole paste refused")
                << CodePage::windows1252 << Way::pasted << QStringLiteral("ab\u0142c") << QString()
                << QStringLiteral("\u0142");
            row("Japanese typed") << CodePage::windows1250 << Way::typed << japanese << QString()
                                  << japanese;
            row("Japanese composed")
                << CodePage::windows1250 << Way::composed << japanese << QString() << japanese;
            row("Japanese pasted among Polish")
                << CodePage::windows1250 << Way::pasted << QStringLiteral("\u0142") + japanese
                << QString() << japanese;
            // This character takes two QChars, a surrogate pair. It must be refused and named as
            // one, not as two halves.
            row("emoji typed is one character")
                << CodePage::windows1252 << Way::typed << QString::fromUtf8("\xF0\x9F\x98\x80")
                << QString() << QString::fromUtf8("\xF0\x9F\x98\x80");
            row("Greek composed, Greek")
                << CodePage::windows1253 << Way::composed << QStringLiteral("\u03A9")
                << QStringLiteral("\u03A9") << QString();
            row("Cyrillic typed, Greek")
                << CodePage::windows1253 << Way::typed << QStringLiteral("\u0416") << QString()
                << QStringLiteral("\u0416");
            row("Western letters, Western")
                << CodePage::windows1252 << Way::typed << QStringLiteral("Caf\u00E9 \u20AC")
                << QStringLiteral("Caf\u00E9 \u20AC") << QString();
        }
    }
    void onlyWhatTheCodePageHoldsGoesIn() {
        QFETCH(bool, inMemo);
        QFETCH(CodePage, page);
        QFETCH(Way, way);
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(QString, refused);
        // Stays in force to the end of the function, because both the input and the expected
        // message further down depend on the page.
        const ScopedFilesCodePage files(page);
        QWidget* edit = inMemo ? static_cast<QWidget*>(memo) : line;
        edit->setFocus();
        // The focus may arrive late, and the edit must have it before any input is sent.
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        switch (way) {
        case Way::typed:
            typeCharacters(edit, input);
            break;
        case Way::pasted:
            QApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::composed: {
            QInputMethodEvent event;
            // A commit string without preedit text is what an input method delivers when a
            // composition is finished.
            event.setCommitString(input);
            QApplication::sendEvent(edit, &event);
            break;
        }
        }

        QCOMPARE(inMemo ? memo->text() : line->text(), text);
        if (refused.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
        } else {
            // The tooltip may appear a little later, so its visibility is polled. toUcs4() gives
            // the whole code point, where the first QChar of an emoji would be only half of it.
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), unstorableMessage(refused.toUcs4().front()));
        }
    }

    // Dropped text arrives the way a paste does.
    void aDropIntoTheMemoIsRefusedWhole() {
        const ScopedFilesCodePage files(CodePage::windows1252);
        // The existing text shows that a refused drop neither adds its storable x nor replaces
        // what was there.
        memo->setPlainText(QStringLiteral("kept"));
        QMimeData data;
        data.setText(QStringLiteral("x\u0142"));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // In a scrolling edit the drop events go to the viewport, not to the edit itself.
        QApplication::sendEvent(memo->viewport(), &drop);
        QCOMPARE(memo->text(), QStringLiteral("kept"));
    }

    void theMessageNamesTheCharacterAndTheCodePage() {
        const ScopedFilesCodePage files(CodePage::windows1252);
        QCOMPARE(unstorableMessage(U'\u0142'),
                 QStringLiteral("The character \u201C\u0142\u201D (U+0142) cannot be stored in "
                                "this calendar's files (Windows-1252)."));
        // The second page takes over from the first, which is still in scope, and the message must
        // follow it. The code point is written with at least four digits, so U+0142 keeps its zero
        // and U+1F600 has five.
        const ScopedFilesCodePage greek(CodePage::windows1253);
        QCOMPARE(unstorableMessage(U'\U0001F600'),
                 QString::fromUtf8("The character \u201C\xF0\x9F\x98\x80\u201D (U+1F600) cannot be "
                                   "stored in this calendar's files (Windows-1253)."));
    }

    // Text loaded from the files is always storable, so setting it raises nothing.
    void textSetByTheProgramIsNotRefused() {
        const ScopedFilesCodePage files(CodePage::windows1252);
        // Windows-1252 assigns no character to the byte 0x81, yet it must survive the way into the
        // edit and back unchanged like the other two.
        line->setText(fromFileText("\x80\x81\xFF"));
        QCOMPARE(toFileText(line->text()), std::string("\x80\x81\xFF"));
        QVERIFY(!QToolTip::isVisible());
    }

private:
    // One key press per character, as a keyboard layout sends them.
    static void typeCharacters(QWidget* edit, const QString& text) {
        // Going by code points gives a surrogate pair one key press, where a loop over QChars
        // would send two halves.
        for (const char32_t character : text.toUcs4()) {
            const QString one = QString::fromUcs4(&character, 1);
            // With an unknown key code the event's text is all the edit can go by, as for
            // characters that have no key of their own.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
            QApplication::sendEvent(edit, &release);
        }
    }

    std::unique_ptr<QWidget> window;
    NotesMemo* memo = nullptr;
    QLineEdit* line = nullptr;
};

QTEST_MAIN(UnstorableInputTest)
#include "unstorable_input_test.moc"

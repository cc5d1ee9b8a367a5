// The edits whose text is stored refuse the characters the files' code page cannot hold,
// visibly, however they come in; the characters it can hold go in as before.

#include "core/text_codec.h"
#include "widgets/notes_memo.h"
#include "widgets/unstorable_input.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <memory>

// Lets a code page be a column of the test tables. The macro has to stand at global scope and
// before the first use of the type in a column.
Q_DECLARE_METATYPE(CodePage)

namespace {

// The routes by which a user's text reaches an edit: key presses, Ctrl+V from the clipboard, and
// the commit string of an input method.
enum class Way { typed, pasted, composed };

} // namespace

Q_DECLARE_METATYPE(Way)

class UnstorableInputTest : public QObject {
    Q_OBJECT

private slots:
    // Both edits are built anew for each row, and the window must be active before a test can move
    // the focus to one of them.
    void init() {
        window = std::make_unique<QWidget>();
        memo = new NotesMemo(window.get());
        memo->setGeometry(0, 0, 146, 190);
        line = new QLineEdit(window.get());
        line->setGeometry(150, 0, 200, 22);
        // A plain line edit has to be given the check by this call; the memo is used as
        // constructed and still refuses.
        refuseUnstorableInput(line);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Tooltips belong to the application, not to a window, so one left from an earlier row
        // would upset the checks that none is visible.
        QToolTip::hideText();
    }
    void cleanup() {
        QToolTip::hideText();
        // The window owns both edits, so memo and line point at nothing valid from here until init
        // sets them again.
        window.reset();
    }

    void onlyWhatTheCodePageHoldsGoesIn_data() {
        QTest::addColumn<bool>("inMemo");
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");    // what the edit holds afterwards
        QTest::addColumn<QString>("refused"); // the character the tooltip names, if any

        // Of these letters Windows-1252 holds only the o with acute and the d, besides the comma
        // and the space; Windows-1250 holds them all.
        const QString polish = QStringLiteral("\u0141\u00F3d\u017A, \u017C\u00F3\u0142\u0107");
        const QString japanese = QStringLiteral("\u65E5");
        for (const bool inMemo : {true, false}) {
            const char* edit = inMemo ? "memo" : "line";
            // Starts a row named after the edit and fills its first column; the caller must stream
            // the other five in the order the columns were added.
            const auto row = [&](const char* name) -> QTestData& {
                QTestData& data = QTest::addRow("%s: %s", edit, name);
                data << inMemo;
                return data;
            };
            row("Polish typed, Central European")
                << CodePage::windows1250 << Way::typed << polish << polish << QString();
            row("Polish pasted, Central European")
                << CodePage::windows1250 << Way::pasted << polish << polish << QString();
            // Typed characters are judged one at a time, so the storable ones stay and each
            // refusal replaces the tooltip of the one before.
            row("Polish typed, Western: only the letters it holds")
                << CodePage::windows1252 << Way::typed << polish
                << QStringLiteral("\u00F3d, \u00F3")
                << QStringLiteral("\u0107"); // the tooltip names the last one refused
            // A paste is judged as a whole: the single l with stroke keeps out the a, b and c as
            // well.
            row("Polish pasted, Western: the whole paste refused")
                << CodePage::windows1252 << Way::pasted << QStringLiteral("ab\u0142c") << QString()
                << QStringLiteral("\u0142");
            row("Japanese typed") << CodePage::windows1250 << Way::typed << japanese << QString()
                                  << japanese;
            row("Japanese composed")
                << CodePage::windows1250 << Way::composed << japanese << QString() << japanese;
            // The l with stroke is storable in Windows-1250, so the tooltip has to pass over it
            // and name the character that caused the refusal.
            row("Japanese pasted among Polish")
                << CodePage::windows1250 << Way::pasted << QStringLiteral("\u0142") + japanese
                << QString() << japanese;
            // The emoji takes two UTF-16 units. Judging them singly would name half a character,
            // so the check has to work on whole code points.
            row("emoji typed is one character")
                << CodePage::windows1252 << Way::typed << QString::fromUtf8("\xF0\x9F\x98\x80")
                << QString() << QString::fromUtf8("\xF0\x9F\x98\x80");
            row("Greek composed, Greek")
                << CodePage::windows1253 << Way::composed << QStringLiteral("\u03A9")
                << QStringLiteral("\u03A9") << QString();
            row("Cyrillic typed, Greek")
                << CodePage::windows1253 << Way::typed << QStringLiteral("\u0416") << QString()
                << QStringLiteral("\u0416");
            // The euro sign has a code point far above 255 and still belongs to Windows-1252, so
            // the code page decides, not the size of the number.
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
        // Kept as a named local so that the code page stays in force for the whole test function
        // and is given up on an early return too.
        const ScopedFilesCodePage files(page);
        QWidget* edit = inMemo ? static_cast<QWidget*>(memo) : line;
        edit->setFocus();
        // The focus may arrive a little later, and a key or paste sent too early could miss the
        // edit.
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        switch (way) {
        case Way::typed:
            typeCharacters(edit, input);
            break;
        case Way::pasted:
            QApplication::clipboard()->setText(input);
            // The paste is made with the shortcut instead of a call to paste(), so the way from
            // the key to the inserted text is covered.
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::composed: {
            // Composed text comes without key presses, so a check that watched only keys would let
            // it in.
            QInputMethodEvent event;
            event.setCommitString(input);
            QApplication::sendEvent(edit, &event);
            break;
        }
        }

        QCOMPARE(inMemo ? memo->text() : line->text(), text);
        if (refused.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
        } else {
            // Showing the tooltip may take a moment, hence the retry. The refused column holds one
            // character, perhaps as two UTF-16 units, and toUcs4 makes it the single code point
            // the message needs.
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), unstorableMessage(refused.toUcs4().front()));
        }
    }

    // A layout's third level comes with Ctrl and Alt held (AltGr on some keyboards), and
    // format characters are typed with Ctrl and Shift: what those keys insert is checked as
    // any other typed character.
    void keysWithModifiersAreChecked_data() {
        QTest::addColumn<bool>("inMemo");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refused");
        // The flags are kept as an int to fit the table's column and turned back into
        // Qt::KeyboardModifiers when the keys are sent.
        const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        for (const bool inMemo : {true, false}) {
            const char* edit = inMemo ? "memo" : "line";
            QTest::addRow("%s: Ctrl+Alt l stroke", edit)
                << inMemo << ctrlAlt << QStringLiteral("\u0142") << QStringLiteral("\u0142");
            QTest::addRow("%s: Ctrl+Alt alpha", edit)
                << inMemo << ctrlAlt << QStringLiteral("\u03B1") << QStringLiteral("\u03B1");
            QTest::addRow("%s: Ctrl+Shift zero width space", edit)
                << inMemo << ctrlShift << QStringLiteral("\u200B") << QStringLiteral("\u200B");
            QTest::addRow("%s: Ctrl+Shift right-to-left override", edit)
                << inMemo << ctrlShift << QStringLiteral("\u202E") << QStringLiteral("\u202E");
            // The counterpart to the refusals: Windows-1252 holds this letter, so held modifiers
            // alone must not keep a character out.
            QTest::addRow("%s: Ctrl+Alt e acute goes in", edit)
                << inMemo << ctrlAlt << QStringLiteral("\u00E9") << QString();
        }
    }
    void keysWithModifiersAreChecked() {
        QFETCH(bool, inMemo);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        const ScopedFilesCodePage files(CodePage::windows1252);
        QWidget* edit = inMemo ? static_cast<QWidget*>(memo) : line;
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // Text already in the edit shows that a refusal leaves it untouched.
        typeCharacters(edit, QStringLiteral("base"));
        typeCharacters(edit, typed, Qt::KeyboardModifiers(modifiers));
        const QString expected = QStringLiteral("base") + (refused.isEmpty() ? typed : QString());
        QCOMPARE(inMemo ? memo->text() : line->text(), expected);
        if (refused.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), unstorableMessage(refused.toUcs4().front()));
        }
    }

    // Dictation tools and on-screen keyboards set text through the accessibility interface;
    // the edits hold to the code page there too, keep their text when they refuse, and
    // take what the files can hold.
    void theAccessibleTextCallsAreChecked_data() {
        QTest::addColumn<bool>("inMemo");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("told"); // whether a tooltip names the refused character
        const QString japanese = QStringLiteral("\u4F1A\u8B70 \u6771\u4EAC");
        // The call is judged as one piece and its first unstorable character is named, unlike
        // typing, where the last one refused is left showing.
        const QString japaneseRefused = QStringLiteral("\u4F1A");
        for (const bool inMemo : {true, false}) {
            const char* edit = inMemo ? "memo" : "line";
            const auto row = [&](const char* name) -> QTestData& {
                QTestData& data = QTest::addRow("%s: %s", edit, name);
                data << inMemo;
                return data;
            };
            row("whole text replaced")
                << "replace" << japanese << "kept" << japaneseRefused << true;
            // Qt's line edit asks the validator itself here, and keeps its text unasked.
            row("value set") << "value" << japanese << "kept" << japaneseRefused << inMemo;
            // The x could be stored, but the inserted piece is refused as a whole, so "kept" gains
            // nothing.
            row("inserted") << "insert" << QStringLiteral("x\u0142") << "kept"
                            << QStringLiteral("\u0142") << true;
            row("Western text replaced") << "replace" << QStringLiteral("Caf\u00E9")
                                         << QStringLiteral("Caf\u00E9") << QString() << false;
            // Inserting at position 2 puts the letter between "ke" and "pt".
            row("Western text inserted") << "insert" << QStringLiteral("\u00E9")
                                         << QStringLiteral("ke\u00E9pt") << QString() << false;
            // The end position is not included, so deleting from 1 to 2 removes just the e. A
            // deletion adds no character and raises no tooltip.
            row("deleted") << "delete" << QString() << "kpt" << QString() << false;
        }
    }
    void theAccessibleTextCallsAreChecked() {
        QFETCH(bool, inMemo);
        QFETCH(QString, call);
        QFETCH(QString, given);
        QFETCH(QString, text);
        QFETCH(QString, refused);
        QFETCH(bool, told);
        const ScopedFilesCodePage files(CodePage::windows1252);
        QWidget* edit = inMemo ? static_cast<QWidget*>(memo) : line;
        if (inMemo) {
            memo->setText(QStringLiteral("kept"));
        } else {
            line->setText(QStringLiteral("kept"));
        }
        // Qt keeps ownership of the interface, so it must not be deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        QVERIFY(editable != nullptr);
        if (call == QLatin1String("replace")) {
            // 0 to 4 spans the whole of "kept", so this replaces all the text, possibly as a
            // deletion followed by an insertion.
            editable->replaceText(0, 4, given);
        } else if (call == QLatin1String("value")) {
            accessible->setText(QAccessible::Value, given);
        } else if (call == QLatin1String("insert")) {
            editable->insertText(2, given);
        } else {
            editable->deleteText(1, 2);
        }
        // A function and not a stored string, because the retrying comparison has to read the edit
        // afresh each time.
        const auto held = [&] { return inMemo ? memo->text() : line->text(); };
        // The memo judges a call once it is over, as it may delete and insert in turn.
        QTRY_COMPARE(held(), text);
        // In the refused rows the text starts out as "kept", so the comparison above can pass
        // before a delayed check has run. The wait lets it run, and the second comparison shows
        // that the text holds.
        QTest::qWait(20);
        QCOMPARE(held(), text);
        if (told) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), unstorableMessage(refused.toUcs4().front()));
        } else {
            QVERIFY(!QToolTip::isVisible());
        }
    }

    // Undo and redo go through the same gate: a refused character never comes back by
    // them, and what was typed around it stays undoable.
    void undoAndRedoNeverBringBackARefusedCharacter() {
        const ScopedFilesCodePage files(CodePage::windows1252);
        memo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), memo);
        typeCharacters(memo, QStringLiteral("ab"));
        // The refused letter falls between two accepted runs, so any trace it left in the undo
        // history would lie in the middle of the steps walked below.
        typeCharacters(memo, QStringLiteral("\u0142"), Qt::ControlModifier | Qt::AltModifier);
        typeCharacters(memo, QStringLiteral("c"));
        QCOMPARE(memo->text(), QStringLiteral("abc"));
        QStringList seen;
        // How many steps there are depends on how the document merges typing, so the loop asks the
        // document instead of counting.
        while (memo->document()->isUndoAvailable()) {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
            // Each state in between is kept, since the letter could turn up halfway and be gone
            // again at either end.
            seen << memo->text();
        }
        QCOMPARE(memo->text(), QString());
        while (memo->document()->isRedoAvailable()) {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            seen << memo->text();
        }
        // Redo must bring back all the accepted text, including the c typed after the refusal.
        QCOMPARE(memo->text(), QStringLiteral("abc"));
        for (const QString& text : seen) {
            QVERIFY2(!text.contains(QChar(0x0142)), qPrintable(text));
        }
    }

    // Dropped text arrives the way a paste does.
    void aDropIntoTheMemoIsRefusedWhole_data() {
        // As with a paste, one unstorable character keeps out the whole drop, here the x too.
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused whole") << QStringLiteral("x\u0142") << QStringLiteral("kept");
        QTest::newRow("taken") << QStringLiteral("x\u00E9") << QStringLiteral("keptx\u00E9");
    }
    void aDropIntoTheMemoIsRefusedWhole() {
        QFETCH(QString, dropped);
        QFETCH(QString, text);
        const ScopedFilesCodePage files(CodePage::windows1252);
        memo->setPlainText(QStringLiteral("kept"));
        // The drop point is taken from the cursor's rectangle, so the cursor has to be at the end
        // for the text to be appended.
        memo->moveCursor(QTextCursor::End);
        QMimeData data;
        data.setText(dropped);
        const QPoint end = memo->cursorRect().center();
        // The events only point at the mime data, which must outlive them both. They go to the
        // viewport, the widget that receives drag and drop in a scrolling text edit, and the enter
        // event comes before the drop as in a real drag.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &drop);
        QCOMPARE(memo->text(), text);
    }

    void theMessageNamesTheCharacterAndTheCodePage() {
        const ScopedFilesCodePage files(CodePage::windows1252);
        QCOMPARE(unstorableMessage(U'\u0142'),
                 QStringLiteral("The character \u201C\u0142\u201D (U+0142) cannot be stored in "
                                "this calendar's files (Windows-1252)."));
        // The inner scope takes over while the outer one is still alive, and the message follows
        // at once. The code point is written in hexadecimal with as many digits as it needs: four
        // for U+0142, five for U+1F600.
        const ScopedFilesCodePage greek(CodePage::windows1253);
        QCOMPARE(unstorableMessage(U'\U0001F600'),
                 QString::fromUtf8("The character \u201C\xF0\x9F\x98\x80\u201D (U+1F600) cannot be "
                                   "stored in this calendar's files (Windows-1253)."));
    }

    // Text loaded from the files is always storable, so setting it raises nothing.
    void textSetByTheProgramIsNotRefused() {
        const ScopedFilesCodePage files(CodePage::windows1252);
        line->setText(fromFileText("\x80\x81\xFF"));
        // The bytes must come back unchanged after passing through the edit, so the check
        // installed on it neither drops nor replaces anything the program sets.
        QCOMPARE(toFileText(line->text()), std::string("\x80\x81\xFF"));
        QVERIFY(!QToolTip::isVisible());
    }

private:
    // One key press per character, as a keyboard layout sends them.
    static void typeCharacters(QWidget* edit, const QString& text,
                               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Splitting by code point makes a character outside the basic plane one key press, not two
        // halves.
        for (const char32_t character : text.toUcs4()) {
            const QString one = QString::fromUcs4(&character, 1);
            // The key code is left unknown so that the text alone says what was typed. sendEvent
            // handles the event before it returns, so an event on the stack is enough.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, one);
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, modifiers, one);
            QApplication::sendEvent(edit, &release);
        }
    }

    // Owns the two edits below, which are plain pointers to its children and are valid only
    // between init and cleanup.
    std::unique_ptr<QWidget> window;
    NotesMemo* memo = nullptr;
    QLineEdit* line = nullptr;
};

// Supplies main with the application object that the widgets, the clipboard and the tooltips need.
QTEST_MAIN(UnstorableInputTest)
#include "unstorable_input_test.moc"

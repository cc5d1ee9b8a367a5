// The notes memo: its text with CR LF line breaks, and the limit on its saved length.

#include "widgets/notes_memo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <memory>

class NotesMemoTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so each starts with an empty memo, no limit and
    // no undo history. Keys and focus need an active window, hence the wait.
    void init() {
        window = std::make_unique<QWidget>();
        memo = new NotesMemo(window.get());
        memo->setGeometry(0, 0, 146, 190);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        memo->setFocus();
    }
    // Deleting the window deletes the memo with it; the memo pointer is not valid again until the
    // next init().
    void cleanup() { window.reset(); }

    void textHasCrLfBetweenLines_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one line") << "abc"
                                  << "abc";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a\r\nb";
        QTest::newRow("lone LF") << "a\nb"
                                 << "a\r\nb";
        // A CR on its own ends a line just as LF does.
        QTest::newRow("lone CR") << "a\rb"
                                 << "a\r\nb";
        QTest::newRow("trailing line end") << "a\r\n"
                                           << "a\r\n";
        QTest::newRow("empty lines") << "\r\n\r\n"
                                     << "\r\n\r\n";
        // The first CR stands alone and the second belongs to the LF, which makes two breaks.
        // Replacing each character by itself would give three.
        QTest::newRow("CR CR LF") << "a\r\r\nb"
                                  << "a\r\n\r\nb";
        // QTextDocument::toPlainText() turns a no-break space into an ordinary one, so a text()
        // built on it alone would fail this row.
        QTest::newRow("tab and no-break space")
            << QStringLiteral("a\tb\u00a0c") << QStringLiteral("a\tb\u00a0c");
    }
    void textHasCrLfBetweenLines() {
        QFETCH(QString, given);
        QFETCH(QString, text);
        memo->setText(given);
        QCOMPARE(memo->text(), text);
    }

    // Text set before the memo is first shown waits outside the document until then; it
    // reads the same before and after, and a later text replaces it.
    void textSetBeforeTheFirstShowingReadsTheSame_data() { textHasCrLfBetweenLines_data(); }
    void textSetBeforeTheFirstShowingReadsTheSame() {
        QFETCH(QString, given);
        QFETCH(QString, text);
        // A window of its own is needed, because the memo made by init() has already been shown.
        QWidget hiddenWindow;
        auto* hidden = new NotesMemo(&hiddenWindow);
        hidden->setGeometry(0, 0, 146, 190);
        hidden->setText(QStringLiteral("replaced"));
        hidden->setText(given);
        QCOMPARE(hidden->text(), text);
        const int savedBefore = hidden->savedLength();
        // The two lengths agree for these rows because each character is saved as one byte and a
        // break, already written as CR LF in text, as two.
        QCOMPARE(savedBefore, text.size());
        hiddenWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hiddenWindow));
        QCOMPARE(hidden->text(), text);
        QCOMPARE(hidden->savedLength(), savedBefore);
        // Shows that the waiting text has moved into the document by now, and that the empty row
        // leaves the document empty.
        QCOMPARE(hidden->document()->isEmpty(), text.isEmpty());
        hidden->setText(QStringLiteral("later"));
        QCOMPARE(hidden->text(), QStringLiteral("later"));
    }

    void typedLineBreaksAreCrLf() {
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("c"));
        // In Qt's text editors Shift with Return puts in a line separator instead of a new
        // paragraph, and text() has to give CR LF for both.
        QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(memo, QStringLiteral("d"));
        QCOMPARE(memo->text(), QStringLiteral("ab\r\nc\r\nd"));
        // Four letters and two breaks of two: 4 + 2 * 2 = 8.
        QCOMPARE(memo->savedLength(), 8);
    }

    void wrapsAtItsWidthWithAVerticalBarOnly() {
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // A run of 400 letters has no space to break at, so it must be wrapped inside the word.
        memo->setText(QString(400, u'x'));
        // A wrapped line is still one line of the text.
        QCOMPARE(memo->text(), QString(400, u'x'));
        QVERIFY(memo->verticalScrollBar()->isVisible());
    }

    void tabMovesTheFocusOn() {
        // Tab needs a second field to go to; with the memo alone the focus would have nowhere else
        // to land.
        auto* next = new QLineEdit(window.get());
        next->setGeometry(150, 0, 40, 20);
        next->show();
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(memo->text(), QStringLiteral("ab"));
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), memo);
        QCOMPARE(memo->text(), QStringLiteral("ab"));
        QVERIFY(!memo->toPlainText().contains(QLatin1Char('\t')));
    }

    void savedLengthCountsLineBreaksTwice_data() {
        QTest::addColumn<QString>("documentText");
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("characters") << "abc" << 3;
        // Qt's document text marks a new paragraph with U+2029 and a line break within one with
        // U+2028. Each is saved as CR LF, so the length is 1 + 2 + 1.
        QTest::newRow("paragraph break") << QStringLiteral("a\u2029b") << 4;
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << 4;
        // This character takes two UTF-16 units in a QString but is saved as a single question
        // mark, so the length cannot be taken from the string's size.
        QTest::newRow("outside the code page, saved as ?") << QStringLiteral("\U0001F600") << 1;
    }
    void savedLengthCountsLineBreaksTwice() {
        QFETCH(QString, documentText);
        QFETCH(int, length);
        QCOMPARE(savedTextLength(documentText), length);
    }

    void typingStopsAtTheLimit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("fits exactly") << "abc" << 5 << "de"
                                      << "abcde";
        QTest::newRow("one character too many") << "abc" << 5 << "def"
                                                << "abcde";
        // A limit of 0 means that there is none, not that nothing may be typed.
        QTest::newRow("no limit") << "abc" << 0 << "def"
                                  << "abcdef";
        // One place is free but a break takes two: 4 + 2 is over 5, so the key is refused and no
        // half break is left behind.
        QTest::newRow("a line break needs two") << "abcd" << 5 << "\n"
                                                << "abcd";
        QTest::newRow("a line break that fits") << "abc" << 5 << "\n"
                                                << "abc\r\n";
        // The limit holds back input and does not shorten what is there. Text set beyond it stays
        // whole and merely takes nothing more.
        QTest::newRow("already over the limit") << "abcdef" << 5 << "g"
                                                << "abcdef";
    }
    void typingStopsAtTheLimit() {
        QFETCH(QString, before);
        QFETCH(int, limit);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        memo->setMaxLength(limit);
        memo->setText(before);
        // Typing goes in at the cursor, and the expected texts have the new characters at the end.
        memo->moveCursor(QTextCursor::End);
        for (QChar c : typed) {
            if (c == u'\n') {
                QTest::keyClick(memo, Qt::Key_Return);
            } else {
                QTest::keyClicks(memo, QString(c));
            }
        }
        QCOMPARE(memo->text(), after);
    }

    void typingOverASelectionCountsWhatItReplaces() {
        memo->setMaxLength(3);
        memo->setText(QStringLiteral("abc"));
        // The memo is full, but the selection gives its three places back: 3 - 3 + 1 = 1, so the
        // key is accepted. Checking the free room alone would refuse it.
        memo->selectAll();
        QTest::keyClicks(memo, QStringLiteral("x"));
        QCOMPARE(memo->text(), QStringLiteral("x"));
        // Deleting is always allowed.
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->text(), QString());
    }

    void pastingIsCutToWhatFits_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::newRow("fits") << 20 << "cd\r\nef"
                              << "abcd\r\nef";
        // "ab" and "cd" take 4 and the break 2, which uses up the limit of 6, so "ef" is dropped.
        QTest::newRow("cut after the line break") << 6 << "cd\r\nef"
                                                  << "abcd\r\n";
        // After "abcd" one place is left, too little for the break. The cut is made there; "e"
        // would fit but must not slip in ahead of the missing break.
        QTest::newRow("never half a line break") << 5 << "cd\r\nef"
                                                 << "abcd";
        QTest::newRow("nothing fits") << 2 << "cd"
                                      << "ab";
    }
    void pastingIsCutToWhatFits() {
        QFETCH(int, limit);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        memo->setMaxLength(limit);
        memo->setText(QStringLiteral("ab"));
        memo->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(clipboard);
        memo->paste();
        QCOMPARE(memo->text(), after);
    }

    // Every way text comes in is held to the limit: what is typed with any modifiers, what
    // an input method or a paste brings is cut to what fits, and a call of assistive
    // technology that would pass it is refused whole.
    void everyWayInIsHeldToTheLimit_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::newRow("typed") << "typed"
                               << "xyz"
                               << "abcxy";
        // Windows reports AltGr as Ctrl with Alt, so characters typed that way are ordinary input
        // and must not be mistaken for a shortcut that skips the limit.
        QTest::newRow("typed with Ctrl and Alt")
            << "ctrl+alt" << QStringLiteral("\u00E9\u00E9\u00E9")
            << QStringLiteral("abc\u00E9\u00E9");
        // Qt accepts format characters such as the soft hyphen even with Ctrl and Shift held. They
        // are invisible, yet each takes a place: 3 + 2 reaches 5.
        QTest::newRow("format characters typed with Ctrl and Shift")
            << "ctrl+shift" << QStringLiteral("\u00AD\u00AD\u00AD")
            << QStringLiteral("abc\u00AD\u00AD");
        QTest::newRow("composed") << "composed"
                                  << "xyz"
                                  << "abcxy";
        QTest::newRow("pasted") << "pasted"
                                << "xyz"
                                << "abcxy";
        QTest::newRow("dropped") << "dropped"
                                 << "xyz"
                                 << "abcxy";
        QTest::newRow("inserted by assistive technology") << "insert"
                                                          << "xyz"
                                                          << "abc";
        // "x" and a break make 3, and 3 + 3 is over 5. The "x" alone would fit, but the call is
        // refused as a whole.
        QTest::newRow("a line break inserted by assistive technology") << "insert"
                                                                       << "x\r\n"
                                                                       << "abc";
        QTest::newRow("text set by assistive technology") << "replace"
                                                          << "abcdefg"
                                                          << "abc";
        // Replacing is judged by the resulting text, here 2 long, so a call that makes the text
        // shorter goes through.
        QTest::newRow("shorter text set by assistive technology") << "replace"
                                                                  << "ab"
                                                                  << "ab";
    }
    void everyWayInIsHeldToTheLimit() {
        QFETCH(QString, way);
        QFETCH(QString, input);
        QFETCH(QString, after);
        // "abc" under a limit of 5 leaves room for two, so three characters are always one too
        // many.
        memo->setMaxLength(5);
        memo->setText(QStringLiteral("abc"));
        memo->moveCursor(QTextCursor::End);
        if (way == QLatin1String("typed") || way.startsWith(QLatin1String("ctrl+"))) {
            const Qt::KeyboardModifiers modifiers =
                way == QLatin1String("typed")      ? Qt::KeyboardModifiers()
                : way == QLatin1String("ctrl+alt") ? Qt::ControlModifier | Qt::AltModifier
                                                   : Qt::ControlModifier | Qt::ShiftModifier;
            for (QChar c : input) {
                // Built by hand so that the event carries exactly this text with these modifiers;
                // the key code is unknown, which leaves the text as the only thing to act on.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, QString(c));
                QApplication::sendEvent(memo, &press);
            }
        } else if (way == QLatin1String("composed")) {
            QInputMethodEvent event;
            // A commit string is the finished text of an input method. It arrives without any key
            // press, so a check on keys alone would miss it.
            event.setCommitString(input);
            QApplication::sendEvent(memo, &event);
        } else if (way == QLatin1String("pasted")) {
            QApplication::clipboard()->setText(input);
            // Pasted with the shortcut here, whereas the paste test above calls paste() directly.
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("dropped")) {
            QMimeData data;
            data.setText(input);
            dropOnto(memo, input);
        } else {
            QAccessibleEditableTextInterface* editable =
                QAccessible::queryAccessibleInterface(memo)->editableTextInterface();
            if (way == QLatin1String("insert")) {
                // Offset 3 is the end of "abc".
                editable->insertText(3, input);
            } else {
                editable->replaceText(0, 3, input);
            }
        }
        // The first comparison passes as soon as the text matches. The wait then lets queued
        // events run, and the second comparison catches a change that arrives late.
        QTRY_COMPARE(memo->text(), after);
        QTest::qWait(20);
        QCOMPARE(memo->text(), after);
    }

    // Notes at the most a file may hold take no further character, whatever keys type it.
    void notesAtTheFilesLimitTakeNoMore() {
        memo->setMaxLength(32758);
        // 32756 letters and a break of two come to exactly 32758, so not even one more character
        // fits.
        const QString full = QString(32756, u'a') + QStringLiteral("\r\n");
        memo->setText(full);
        memo->moveCursor(QTextCursor::End);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::ControlModifier | Qt::AltModifier,
                        QStringLiteral("\u00E9"));
        QApplication::sendEvent(memo, &press);
        QCOMPARE(memo->savedLength(), 32758);
        QCOMPARE(memo->text(), full);
    }

    // A refused change leaves the undo history as it was before it: undoing goes back over
    // what was typed, and redoing returns to the accepted text, never past the limit.
    void undoAndRedoAfterARefusalStayWithinTheLimit() {
        memo->setMaxLength(4);
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("c"));
        // "ab" and the break use up all 4 places, so "c" was refused.
        QCOMPARE(memo->text(), QStringLiteral("ab\r\n"));
        QStringList seen;
        // How many keys Qt joins into one undo step is left open, so the loops run until nothing
        // is available and note the text after each step.
        while (memo->document()->isUndoAvailable()) {
            memo->undo();
            seen << memo->text();
        }
        QCOMPARE(memo->text(), QString());
        while (memo->document()->isRedoAvailable()) {
            memo->redo();
            seen << memo->text();
        }
        QCOMPARE(memo->text(), QStringLiteral("ab\r\n"));
        for (const QString& text : seen) {
            // text() already writes a break as CR and LF, while savedTextLength() is meant for
            // document text, where one character stands for the break. A break may therefore count
            // one too many here, and the allowance of one per LF covers it: "ab\r\n" may come to 5
            // against 4 + 1.
            QVERIFY2(savedTextLength(text) <= 4 + text.count(u'\n'), qPrintable(text));
            // The refused letter must not come back through redo.
            QVERIFY2(!text.contains(u'c'), qPrintable(text));
        }
    }

private:
    // Drags text over the memo's viewport and drops it behind the text.
    static void dropOnto(NotesMemo* target, const QString& text) {
        // The drag events keep only a pointer to this data, so it has to outlive all three of
        // them.
        QMimeData data;
        data.setText(text);
        // cursorRect() is in viewport coordinates, as the events need. The caller has moved the
        // cursor to the end, so the drop lands behind the text.
        const QPoint end = target->cursorRect().center();
        // The order is that of a real drag. Qt delivers moves and the drop to the widget that
        // accepted the enter event, so a drop alone would not arrive.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &move);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &drop);
    }

    // Owns the memo below, which is its child and must not be deleted separately.
    std::unique_ptr<QWidget> window;
    NotesMemo* memo = nullptr;
};

QTEST_MAIN(NotesMemoTest)
#include "notes_memo_test.moc"

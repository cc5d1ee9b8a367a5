// The notes memo: its text with CR LF line breaks, and the limit on its saved length.

#include "platform/notes_memo.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

// Checks how NotesMemo hands out its text, counts its saved length and holds typing and pasting to
// a limit. Before each test function and each data row, init() builds a fresh active window with a
// focused memo, and cleanup() deletes both, so no text or limit carries over. Tests then set text
// or send real key events and compare text(), where a line break is CR LF and counts as two. The
// savedTextLength() function is tested directly, without the widget.
class NotesMemoTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        memo = new NotesMemo(window.get());
        memo->setGeometry(0, 0, 146, 190);
        window->show();
        window->activateWindow();
        // Focus and key events depend on the window being active, so the focus is set after this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        memo->setFocus();
    }
    // The memo is a child of the window and is deleted with it.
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
        QTest::newRow("lone CR") << "a\rb"
                                 << "a\r\nb";
        QTest::newRow("trailing line end") << "a\r\n"
                                           << "a\r\n";
        QTest::newRow("empty lines") << "\r\n\r\n"
                                     << "\r\n\r\n";
        // The first CR is a break by itself and the CR LF after it is a second one, which leaves
        // an empty line between a and b.
        QTest::newRow("CR CR LF") << "a\r\r\nb"
                                  << "a\r\n\r\nb";
        // QTextDocument's plain text turns no-break spaces into ordinary ones, so this row fails
        // if text() simply passes that on.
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
        // A window of its own is needed, since init() has already shown the shared one.
        QWidget hiddenWindow;
        auto* hidden = new NotesMemo(&hiddenWindow);
        hidden->setGeometry(0, 0, 146, 190);
        // Set and replaced while still hidden: just the later text may come through.
        hidden->setText(QStringLiteral("replaced"));
        hidden->setText(given);
        QCOMPARE(hidden->text(), text);
        const int savedBefore = hidden->savedLength();
        // Holds for these rows because their characters count one each and a line break is two in
        // both: "a\r\nb" gives 4.
        QCOMPARE(savedBefore, text.size());
        hiddenWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hiddenWindow));
        QCOMPARE(hidden->text(), text);
        QCOMPARE(hidden->savedLength(), savedBefore);
        // Shows that the text has really moved into the document after the first showing, and is
        // not still being read from where it waited.
        QCOMPARE(hidden->document()->isEmpty(), text.isEmpty());
        hidden->setText(QStringLiteral("later"));
        QCOMPARE(hidden->text(), QStringLiteral("later"));
    }

    void typedLineBreaksAreCrLf() {
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("c"));
        // Shift+Return puts a line separator in the document in place of a new paragraph. Both
        // must read as CR LF.
        QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(memo, QStringLiteral("d"));
        QCOMPARE(memo->text(), QStringLiteral("ab\r\nc\r\nd"));
        // Four letters and two breaks of two: 4 + 4 = 8.
        QCOMPARE(memo->savedLength(), 8);
    }

    void wrapsAtItsWidthWithAVerticalBarOnly() {
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Has no spaces, so it can wrap only in the middle of the run.
        memo->setText(QString(400, u'x'));
        // A wrapped line is still one line of the text.
        QCOMPARE(memo->text(), QString(400, u'x'));
        QVERIFY(memo->verticalScrollBar()->isVisible());
    }

    void tabMovesTheFocusOn() {
        auto* next = new QLineEdit(window.get());
        next->setGeometry(150, 0, 40, 20);
        // The window is already visible, and a child added after that stays hidden until it is
        // shown itself. A hidden field could not take the focus.
        next->show();
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(memo->text(), QStringLiteral("ab"));
        // Shift+Tab arrives in Qt as the Backtab key with Shift held.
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
        // The document holds a paragraph break as one character, yet it is saved as two: 1 + 2 + 1
        // = 4. The line separator in the next row counts the same.
        QTest::newRow("paragraph break") << QStringLiteral("a\u2029b") << 4;
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << 4;
        // Two UTF-16 units in the QString but one character when saved, so the string's size would
        // give the wrong count.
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
        QTest::newRow("no limit") << "abc" << 0 << "def"
                                  << "abcdef";
        // 4 characters plus 2 for the break make 6, over the limit of 5, so the key does nothing.
        // With "abc" in the next row the sum is exactly 5 and the break goes in.
        QTest::newRow("a line break needs two") << "abcd" << 5 << "\n"
                                                << "abcd";
        QTest::newRow("a line break that fits") << "abc" << 5 << "\n"
                                                << "abc\r\n";
        // The limit holds back typing but does not cut a text given by setText().
        QTest::newRow("already over the limit") << "abcdef" << 5 << "g"
                                                << "abcdef";
    }
    void typingStopsAtTheLimit() {
        QFETCH(QString, before);
        QFETCH(int, limit);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        // Set before the text, so that setText() runs with the limit already in force.
        memo->setMaxLength(limit);
        memo->setText(before);
        memo->moveCursor(QTextCursor::End);
        // A line break is typed as the Return key, the way a user makes one.
        for (QChar c : typed) {
            if (c == u'\n') {
                QTest::keyClick(memo, Qt::Key_Return);
            } else {
                QTest::keyClicks(memo, QString(c));
            }
        }
        QCOMPARE(memo->text(), after);
    }

    // The memo is full at 3, but the selected characters are about to go: 3 - 3 + 1 = 1, so the x
    // is accepted.
    void typingOverASelectionCountsWhatItReplaces() {
        memo->setMaxLength(3);
        memo->setText(QStringLiteral("abc"));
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
        // With "ab" in place 4 are left, enough for "cd" and the whole break. At a limit of 5, the
        // next row, 3 are left; the break would need 4, so it is dropped whole and the text ends
        // at 4.
        QTest::newRow("cut after the line break") << 6 << "cd\r\nef"
                                                  << "abcd\r\n";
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
        // Overwrites the clipboard of the session the test runs in.
        QApplication::clipboard()->setText(clipboard);
        memo->paste();
        QCOMPARE(memo->text(), after);
    }

private:
    std::unique_ptr<QWidget> window;
    // Owned by the window, and set anew by init().
    NotesMemo* memo = nullptr;
};

QTEST_MAIN(NotesMemoTest)
#include "notes_memo_test.moc"

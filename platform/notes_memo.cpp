/*
 * Keeps a plain-text editor within an optional limit counted in saved bytes, and hands its text
 * out with CR LF line ends. Key presses, input-method commits and pastes each have an override
 * that first refuses unstorable characters and then compares the cost of the insertion with
 * room(). Before the first showEvent, setText only fills pendingText; rawText() chooses between
 * that and the document, so text() and savedLength() answer correctly in both states.
 */
#include "platform/notes_memo.h"

#include "platform/text_codec.h"
#include "platform/unstorable_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <limits>

namespace {

// The document gives U+2029 and U+2028, while pending and pasted text still holds plain LF. CR is
// not recognised, so callers convert it first.
bool isLineBreak(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n';
}

// The saved length of one character starting at text[i], and how many UTF-16 units it
// spans: a character outside the code page's range is saved as one '?'.
int savedLengthAt(const QString& text, qsizetype i, qsizetype& units) {
    units = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return 1;
    }
    // A lone surrogate costs 1, matching the single '?' that toCp1252 writes for it.
    return isLineBreak(text[i]) ? 2 : 1;
}

// The longest start of text whose saved length does not exceed budget; never cuts a
// surrogate pair.
QString fitting(const QString& text, int budget) {
    qsizetype i = 0;
    int used = 0;
    while (i < text.size()) {
        qsizetype units = 1;
        const int cost = savedLengthAt(text, i, units);
        // With budget 3, "a", a break and "b" cost 1, 2 and 1: the sum reaches 3 after the break,
        // and "b" is left out. A break is never half counted.
        if (used + cost > budget) {
            break;
        }
        used += cost;
        i += units;
    }
    return text.left(i);
}

// Line ends as the document holds them: every CR LF, lone CR and lone LF becomes one
// paragraph break (QTextCursor would read CR LF as two).
QString toDocumentLines(const QString& text) {
    // The result is never longer than the input, so one allocation is enough. "a", CR LF, "b", CR,
    // "c" is 6 units and becomes 5; the truncation below drops the unwritten tail.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* in = text.constData();
    const QChar* const end = in + text.size();
    while (in != end) {
        const QChar c = *in++;
        if (c == u'\r') {
            if (in != end && *in == u'\n') {
                ++in;
            }
            *out++ = QChar(u'\n');
        } else {
            *out++ = c;
        }
    }
    result.truncate(out - result.constData());
    return result;
}

} // namespace

int savedTextLength(const QString& documentText) {
    long long length = 0;
    qsizetype i = 0;
    while (i < documentText.size()) {
        qsizetype units = 1;
        length += savedLengthAt(documentText, i, units);
        i += units;
    }
    return static_cast<int>(std::min<long long>(length, std::numeric_limits<int>::max()));
}

NotesMemo::NotesMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

QString NotesMemo::text() const {
    // The raw text keeps non-breaking spaces, which toPlainText() turns into spaces.
    const QString raw = rawText();
    QString result;
    // Only an estimate of the added units: while text is pending the document is empty, and the
    // string grows as needed.
    result.reserve(raw.size() + blockCount());
    for (QChar c : raw) {
        if (isLineBreak(c)) {
            result += QLatin1String("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

void NotesMemo::setText(const QString& text) {
    if (shown) {
        setPlainText(toDocumentLines(text));
        return;
    }
    pendingText = toDocumentLines(text);
    if (!document()->isEmpty()) {
        clear();
    }
}

int NotesMemo::savedLength() const {
    return savedTextLength(rawText());
}

QString NotesMemo::rawText() const {
    // An empty pending string still counts as set and takes precedence over the document.
    return pendingText ? *pendingText : document()->toRawText();
}

void NotesMemo::showEvent(QShowEvent* event) {
    // The viewport has its shown size by now: its children are shown before this event.
    shown = true;
    if (pendingText) {
        // Taken out and reset before setPlainText, whose textChanged signal may lead a handler to
        // call text(), which must then read the document.
        const QString pending = std::move(*pendingText);
        pendingText.reset();
        setPlainText(pending);
    }
    QPlainTextEdit::showEvent(event);
}

int NotesMemo::room() const {
    const QString selected = textCursor().selectedText();
    // With limit 10, 9 bytes saved and 3 of them selected, 4 may be added. The result is negative
    // when setText has exceeded the limit, so callers clamp it before cutting.
    return limit - (savedLength() - savedTextLength(selected));
}

bool NotesMemo::refusedUnstorable(const QString& inserted) {
    const char32_t unstorable = firstUnstorable(inserted);
    if (unstorable == 0) {
        return false;
    }
    refuseUnstorable(this, cursorRect().bottomLeft(), unstorable);
    return true;
}

void NotesMemo::keyPressEvent(QKeyEvent* event) {
    // Runs even without a limit. Ctrl and Meta combinations are commands here, not text to insert.
    if (!isReadOnly() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
        refusedUnstorable(event->text())) {
        event->accept();
        return;
    }
    if (limit > 0 && !isReadOnly()) {
        const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString typed = event->text();
        // Backspace, arrows and similar keys carry no printable text, so they still work when the
        // memo is full.
        const bool insertsText =
            lineBreak || (!typed.isEmpty() && (typed.front().isPrint() || typed == u'\t') &&
                          !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
        if (insertsText) {
            // Enter's own text is a CR, which savedTextLength would count as 1, so its cost is
            // fixed at 2.
            const int needed = lineBreak ? 2 : savedTextLength(typed);
            if (needed > room()) {
                QApplication::beep();
                event->accept();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotesMemo::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (!commit.isEmpty() && refusedUnstorable(commit)) {
        // Only the commit is dropped; the composition text and its attributes still reach the
        // editor.
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&withoutCommit);
        return;
    }
    if (limit > 0 && !commit.isEmpty() && savedTextLength(commit) > room()) {
        QApplication::beep();
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(fitting(commit, std::max(room(), 0)), event->replacementStart(),
                            event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void NotesMemo::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source->hasText()) {
        return;
    }
    // Converted before counting, since a raw CR LF would cost 3 instead of 2.
    QString pasted = toDocumentLines(source->text());
    if (refusedUnstorable(pasted)) {
        return;
    }
    if (limit > 0 && savedTextLength(pasted) > room()) {
        QApplication::beep();
        // With room for 4 bytes, "ab", a break and "cd" is cut to "ab" and the break.
        pasted = fitting(pasted, std::max(room(), 0));
        if (pasted.isEmpty()) {
            // Inserting an empty string would still delete the selection.
            return;
        }
    }
    QTextCursor cursor = textCursor();
    cursor.insertText(pasted);
    // textCursor() returned a copy, so the moved position has to be handed back to the editor.
    setTextCursor(cursor);
    ensureCursorVisible();
}

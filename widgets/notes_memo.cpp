#include "widgets/notes_memo.h"

#include "core/text_codec.h"
#include "widgets/text_change.h"
#include "widgets/unstorable_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <limits>

namespace {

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

// Keeps the memo's input events together: the gate judges what they changed once the
// outermost ends, and judges a change from elsewhere before the first begins.
class NotesMemo::InputScope {
public:
    explicit InputScope(NotesMemo& owner) : memo(owner) {
        if (memo.inputDepth++ == 0) {
            memo.settle();
        }
    }
    ~InputScope() {
        if (--memo.inputDepth == 0) {
            memo.settle();
        }
    }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

private:
    NotesMemo& memo;
};

namespace {

// The events by which the user changes the text, on the memo or on its viewport.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The document's paragraph and line separators are line breaks of the file.
QString asFileLines(QString text) {
    for (QChar& c : text) {
        if (isLineBreak(c)) {
            c = u'\n';
        }
    }
    return text;
}

} // namespace

NotesMemo::NotesMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChanged, this, &NotesMemo::documentChanged);
}

NotesMemo::~NotesMemo() {
    // The document goes with the base class, after this part of the memo.
    disconnect(document(), nullptr, this, nullptr);
}

QString NotesMemo::text() const {
    // The raw text keeps non-breaking spaces, which toPlainText() turns into spaces.
    const QString raw = rawText();
    QString result;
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
    } else {
        pendingText = toDocumentLines(text);
        if (!document()->isEmpty()) {
            clear();
        }
    }
    acceptDocument();
}

int NotesMemo::savedLength() const {
    return savedTextLength(rawText());
}

QString NotesMemo::rawText() const {
    return pendingText ? *pendingText : document()->toRawText();
}

bool NotesMemo::event(QEvent* event) {
    if (!isInput(event->type())) {
        return QPlainTextEdit::event(event);
    }
    const InputScope scope(*this);
    return QPlainTextEdit::event(event);
}

bool NotesMemo::viewportEvent(QEvent* event) {
    if (!isInput(event->type())) {
        return QPlainTextEdit::viewportEvent(event);
    }
    const InputScope scope(*this);
    return QPlainTextEdit::viewportEvent(event);
}

void NotesMemo::showEvent(QShowEvent* event) {
    // The viewport has its shown size by now: its children are shown before this event.
    shown = true;
    if (pendingText) {
        const QString pending = std::move(*pendingText);
        pendingText.reset();
        setPlainText(pending);
        acceptDocument();
    }
    QPlainTextEdit::showEvent(event);
}

int NotesMemo::room() const {
    const QString selected = textCursor().selectedText();
    return limit - (savedLength() - savedTextLength(selected));
}

void NotesMemo::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // A commit the files can hold is cut to what fits; one they cannot is left whole for the
    // gate to refuse.
    if (limit > 0 && !commit.isEmpty() && firstUnstorable(commit) == 0 &&
        savedTextLength(commit) > room()) {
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
    QString pasted = toDocumentLines(source->text());
    // As a commit: what the files can hold is cut to fit, the rest refused whole by the gate.
    if (limit > 0 && firstUnstorable(pasted) == 0 && savedTextLength(pasted) > room()) {
        QApplication::beep();
        pasted = fitting(pasted, std::max(room(), 0));
        if (pasted.isEmpty()) {
            return;
        }
    }
    QTextCursor cursor = textCursor();
    cursor.insertText(pasted);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void NotesMemo::documentChanged() {
    if (takingBack) {
        return;
    }
    unsettled = true;
    if (!settleQueued) {
        settleQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                settleQueued = false;
                settle();
            },
            Qt::QueuedConnection);
    }
}

void NotesMemo::acceptDocument() {
    accepted = document()->toRawText();
    acceptedLength = savedTextLength(accepted);
    unsettled = false;
}

void NotesMemo::settle() {
    if (!unsettled || takingBack) {
        return;
    }
    unsettled = false;
    const QString now = document()->toRawText();
    const TextChange change = changeBetween(accepted, now);
    const char32_t unstorable = firstUnstorable(asFileLines(change.inserted));
    const int length = savedTextLength(now);
    // Taking text out is always allowed, and so is a change that leaves the text no longer.
    const bool tooLong =
        limit > 0 && !change.inserted.isEmpty() && length > limit && length > acceptedLength;
    if (unstorable == 0 && !tooLong) {
        accepted = now;
        acceptedLength = length;
        return;
    }
    takeBack();
    if (unstorable != 0) {
        refuseUnstorable(this, cursorRect().bottomLeft(), unstorable);
    } else {
        QApplication::beep();
    }
}

void NotesMemo::takeBack() {
    takingBack = true;
    QTextDocument* doc = document();
    // The refused change is the last step of the undo history, or part of it when the
    // document merged it with the typing before: undoing the step drops it, and the
    // accepted part of the step goes back in as a step of its own, which also drops the
    // refused change from the redo history.
    const bool undone = doc->isUndoAvailable();
    if (undone) {
        doc->undo();
    }
    const QString now = doc->toRawText();
    if (now == accepted) {
        doc->clearUndoRedoStacks(QTextDocument::RedoStack);
    } else {
        const TextChange back = changeBetween(now, accepted);
        QTextCursor cursor(doc);
        cursor.setPosition(static_cast<int>(back.position));
        cursor.setPosition(static_cast<int>(back.position + back.removed), QTextCursor::KeepAnchor);
        cursor.insertText(back.inserted);
        if (!undone) {
            // A change the history did not record (text set whole): the step that puts the
            // text back must not be undone into the refused one.
            doc->clearUndoRedoStacks();
        }
    }
    unsettled = false;
    takingBack = false;
}

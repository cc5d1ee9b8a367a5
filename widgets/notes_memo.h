#pragma once
// A multi-line edit whose text has CR LF between its lines, as the notes file holds it.
// Long lines wrap at the edit's width; Tab moves the focus on. An optional limit caps the
// length of the text as saved (one byte per character, two per line break): a paste or a
// composed input beyond it is cut to what fits, and any other change that would pass it is
// refused, with a beep. A character the files' code page cannot hold is refused wherever it
// comes from (unstorable_input.h).
//
// Both rules are kept by one gate on the document, not on the events that change it: keys
// with any modifiers, input methods, paste, drop, undo and redo, and the text calls of
// assistive technology all end in the document. A change the gate refuses is taken back
// through the document's undo, so the undo history holds only text the memo accepted.

#include <QPlainTextEdit>

#include <optional>

class NotesMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    explicit NotesMemo(QWidget* parent = nullptr);
    ~NotesMemo() override;

    // The whole text, lines separated by CR LF.
    QString text() const;
    // Replaces the whole text; CR LF, a lone LF and a lone CR each end a line. Text set
    // here is not held to the limit. Before the memo is first shown the text is only kept,
    // and goes into the document once the memo has its shown width: a document filled
    // earlier is laid out again at that width, which gives every line a layout of its own
    // (about a quarter of a megabyte for 32 KB of notes).
    void setText(const QString& text);

    // The most bytes the saved text may hold; 0 for no limit.
    int maxLength() const { return limit; }
    void setMaxLength(int bytes) { limit = bytes < 0 ? 0 : bytes; }

    // The length of the text as saved.
    int savedLength() const;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    class InputScope;

    // The text with the document's own line ends, the kept text before the first showing.
    QString rawText() const;
    // How many of the saved bytes an insertion may add in place of the selection.
    int room() const;

    // The gate. Changes made while the memo handles an input event are judged as one when
    // it ends; any other change (a call from assistive technology, say, which may delete
    // and then insert) once the event that made it is over, before the memo takes more
    // input.
    void documentChanged();
    void settle();
    // Takes the document back to the accepted text.
    void takeBack();
    // The document's text as it stands is the accepted one.
    void acceptDocument();

    int limit = 0;
    bool shown = false;
    // Text set before the first showing, with the document's line ends.
    std::optional<QString> pendingText;
    // The document's text as last accepted, and whether it has changed since.
    QString accepted;
    int acceptedLength = 0; // its length as saved
    bool unsettled = false;
    bool settleQueued = false;
    bool takingBack = false;
    int inputDepth = 0;
};

// The length of a memo's text as saved: a line break counts 2, every other character 1.
// The text holds the document's own separators (U+2029 between paragraphs, U+2028 for a
// line break inside one).
int savedTextLength(const QString& documentText);

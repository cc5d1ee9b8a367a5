#pragma once
// A multi-line edit whose text has CR LF between its lines, as the notes file holds it.
// Long lines wrap at the edit's width; Tab moves the focus on. An optional limit caps the
// length of the text as saved (one byte per character, two per line break): typing or
// pasting beyond it is cut to what fits, with a beep. A character the files' code page cannot
// hold is refused wherever it comes from (unstorable_input.h).

#include <QPlainTextEdit>

#include <optional>

class NotesMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    explicit NotesMemo(QWidget* parent = nullptr);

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
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The text with the document's own line ends, the kept text before the first showing.
    QString rawText() const;
    // How many of the saved bytes an insertion may add in place of the selection.
    int room() const;
    // Refuses, visibly, an insertion holding a character the files cannot store.
    bool refusedUnstorable(const QString& inserted);

    int limit = 0;
    bool shown = false;
    // Text set before the first showing, with the document's line ends.
    std::optional<QString> pendingText;
};

// The length of a memo's text as saved: a line break counts 2, every other character 1.
// The text holds the document's own separators (U+2029 between paragraphs, U+2028 for a
// line break inside one).
int savedTextLength(const QString& documentText);

#pragma once
// Keeps characters the files' code page cannot hold out of the edits whose text is stored, so
// that what the user sees is what the files will hold. Such a character is not inserted: the
// program beeps and a tooltip at the caret names it. A paste or a composed input that holds
// one is refused whole, so no text goes in with characters silently taken out of it.

#include <QString>

class QLineEdit;
class QPoint;
class QWidget;

// "The character “ł” (U+0142) cannot be stored in this calendar's files (Windows-1252)."
QString unstorableMessage(char32_t character);

// Beeps and shows unstorableMessage near the point (in editor coordinates).
void refuseUnstorable(QWidget* editor, const QPoint& caret, char32_t character);

// Makes the line edit refuse such characters however they come: typed, pasted, dropped or
// composed. Installs a validator of its own on the edit.
void refuseUnstorableInput(QLineEdit* edit);

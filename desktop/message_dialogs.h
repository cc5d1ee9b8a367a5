#pragma once
// The program's own message boxes: modal for the whole application, centred on the screen,
// long text wrapped, one button "&OK" (the question: "&Yes" and "&No"). Each returns once
// the box is dismissed.

#include <QString>

// Caption "Information", information icon; object name "informationBox".
void showInformationBox(const QString& text);

// Caption "Error", stop icon; object name "errorBox".
void showErrorBox(const QString& text);

// The caption given, warning icon, buttons "&Yes" and "&No" with No the default and the
// answer to Esc or closing the box; object name "questionBox". True for Yes.
bool askYesNo(const QString& caption, const QString& text);

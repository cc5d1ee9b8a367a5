#pragma once
// The program's own message boxes: modal for the whole application, centred on the screen,
// long text wrapped, one button "&OK". Each returns once the box is dismissed.

#include <QString>

// Caption "Information", information icon; object name "informationBox".
void showInformationBox(const QString& text);

// Caption "Error", stop icon; object name "errorBox".
void showErrorBox(const QString& text);

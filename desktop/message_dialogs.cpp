/*
 * Builds the program's boxes on CentredMessageBox; each lives on the stack and runs its own event
 * loop in exec() until it is dismissed.
 */
#include "desktop/message_dialogs.h"

#include "desktop/centred_message_box.h"

#include <QPushButton>

namespace {

void showMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                    const QString& objectName) {
    CentredMessageBox box(icon, caption, text, QStringLiteral("&OK"));
    box.setObjectName(objectName);
    box.exec();
}

} // namespace

void showInformationBox(const QString& text) {
    showMessageBox(QMessageBox::Information, QStringLiteral("Information"), text,
                   QStringLiteral("informationBox"));
}

void showErrorBox(const QString& text) {
    showMessageBox(QMessageBox::Critical, QStringLiteral("Error"), text,
                   QStringLiteral("errorBox"));
}

bool askYesNo(const QString& caption, const QString& text) {
    CentredMessageBox box(QMessageBox::Warning, caption, text, QStringLiteral("&Yes"));
    box.setObjectName(QStringLiteral("questionBox"));
    box.okButton()->setObjectName(QStringLiteral("yesButton"));
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::RejectRole);
    no->setObjectName(QStringLiteral("noButton"));
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Compares the buttons, because exec() returns an opaque value for buttons added by text. Esc
    // and closing the box count as a click on No, through setEscapeButton(), and so give false.
    return box.clickedButton() == box.okButton();
}

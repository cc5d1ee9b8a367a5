/*
 * Both public functions go through one helper, which builds the box on the stack and blocks in
 * exec() until it is dismissed; they differ only in icon, caption and object name.
 */
#include "platform/message_dialogs.h"

#include "platform/centred_message_box.h"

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

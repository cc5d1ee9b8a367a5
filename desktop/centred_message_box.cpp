#include "desktop/centred_message_box.h"

#include "widgets/screen_placement.h"

#include <QPushButton>

CentredMessageBox::CentredMessageBox(Icon icon, const QString& caption, const QString& text,
                                     const QString& okCaption)
    : QMessageBox(icon, caption, text, NoButton) {
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);
    ok = addButton(okCaption, AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    setDefaultButton(ok);
    setEscapeButton(ok);
}

void CentredMessageBox::showEvent(QShowEvent* event) {
    // QMessageBox fixes its size for the text here, so the centring has to follow it.
    QMessageBox::showEvent(event);
    centreOnPrimaryScreen(this);
    keepOnScreen(this);
}

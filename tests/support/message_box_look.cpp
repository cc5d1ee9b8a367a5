/*
 * Copies a message box's visible properties into a plain struct, so they can still be compared
 * after the box has closed.
 */
#include "tests/support/message_box_look.h"

#include <QAbstractButton>

MessageBoxLook lookAtMessageBox(QWidget* widget) {
    MessageBoxLook look;
    // A null widget also gives null here and so returns the empty look.
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr) {
        return look;
    }
    look.objectName = box->objectName();
    look.caption = box->windowTitle();
    look.text = box->text();
    look.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
        look.buttons << button->text();
        look.buttonName = button->objectName();
    }
    look.modality = box->windowModality();
    look.frame = box->frameGeometry();
    look.width = box->width();
    return look;
}

#pragma once
// What a test can see of a message box while it is open.

#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>

struct MessageBoxLook {
    QString objectName;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // The object name of the (last) button.
    QString buttonName;
    Qt::WindowModality modality = Qt::NonModal;
    QRect frame;
    int width = 0;
};

// The look of widget when it is a QMessageBox; all empty otherwise.
MessageBoxLook lookAtMessageBox(QWidget* widget);

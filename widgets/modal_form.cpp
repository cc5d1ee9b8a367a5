/*
 * Runs a dialog in a nested event loop and hands its caller a result code. A non-zero result, an
 * allowed rejection and a frame close all end in done(), which stores the code and ends the loop;
 * showModal() then reads it back. The dismissal flag governs only the keyboard.
 */
#include "widgets/modal_form.h"

#include "widgets/screen_placement.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <stdexcept>

ModalForm::ModalForm(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::ApplicationModal);
}

int ModalForm::showModal() {
    if (isVisible()) {
        throw std::runtime_error("Cannot make a visible window modal");
    }
    currentResult = ModalResult::NoResult;
    exec();
    return currentResult;
}

void ModalForm::setModalResult(int value) {
    if (value == ModalResult::NoResult) {
        currentResult = ModalResult::NoResult;
        return;
    }
    done(value);
}

void ModalForm::done(int value) {
    // Stored before the base call, which ends exec() and emits finished(), whose slots may read
    // modalResult().
    currentResult = value;
    QDialog::done(value);
}

void ModalForm::reject() {
    if (keyboardDismiss) {
        done(ModalResult::Cancel);
    }
}

void ModalForm::setFixedClientSize(QSize size) {
    setFixedSize(size);
}

void ModalForm::setPlacement(Placement where, QPoint topLeft) {
    placement = where;
    designedTopLeft = topLeft;
}

void ModalForm::setKeyboardDismiss(bool enabled) {
    keyboardDismiss = enabled;
}

bool ModalForm::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        activated();
    }
    return handled;
}

void ModalForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        // A spontaneous show comes from the window system, as when a minimised form is restored,
        // and must not move it.
        return;
    }
    if (placement == Placement::Designed) {
        placeOnPrimaryScreen(this, designedTopLeft);
    } else {
        centreOnPrimaryScreen(this);
    }
    keepOnScreen(this);
}

void ModalForm::closeEvent(QCloseEvent* event) {
    // The frame's close box, the system menu and Alt+F4 all give Cancel, also when the
    // keyboard cannot dismiss the form.
    if (isVisible()) {
        done(ModalResult::Cancel);
    }
    event->accept();
}

void ModalForm::keyPressEvent(QKeyEvent* event) {
    if (!keyboardDismiss) {
        // QDialog turns Enter into a click on the default button, which reject() would not stop,
        // so the keys end here.
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

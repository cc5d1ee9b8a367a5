#pragma once
// A dialog shown modally with a result: OK 1, Cancel 2. Setting a non-zero result closes
// it; closing it through its frame or with Esc gives Cancel. Its nested event loop keeps
// delivering timer ticks to the other windows while it is open.

#include <QDialog>
#include <QPoint>
#include <QSize>

class ModalForm : public QDialog {
    Q_OBJECT

public:
    enum ModalResult { NoResult = 0, Ok = 1, Cancel = 2 };
    enum class Placement { ScreenCenter, Designed };

    explicit ModalForm(QWidget* parent = nullptr);

    // Shows the form application-modal and returns its result once it has closed. Throws
    // std::runtime_error when the form is already showing.
    int showModal();

    // A non-zero result closes the form with it; NoResult keeps it open.
    void setModalResult(int value);
    int modalResult() const { return currentResult; }

    void done(int value) override;
    // Cancel, unless setKeyboardDismiss(false) was called.
    void reject() override;

protected:
    // The size of the area inside the frame, fixed so the user cannot resize it.
    void setFixedClientSize(QSize size);
    // Applied at every showing.
    void setPlacement(Placement placement, QPoint designedTopLeft = {});
    // With false, Esc and Enter do nothing; the form closes only through its own controls
    // or its frame.
    void setKeyboardDismiss(bool enabled);

    // Called each time the form becomes the active window.
    virtual void activated() {}

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int currentResult = NoResult;
    Placement placement = Placement::ScreenCenter;
    QPoint designedTopLeft;
    bool keyboardDismiss = true;
};

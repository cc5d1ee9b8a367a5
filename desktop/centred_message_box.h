#pragma once
// A message box that centres itself on the primary screen each time it is shown, once its
// size for the text is known.

#include <QMessageBox>

class CentredMessageBox : public QMessageBox {
    Q_OBJECT

public:
    // An application-modal box with one OK button (object name "okButton") that also
    // answers Esc.
    CentredMessageBox(Icon icon, const QString& caption, const QString& text,
                      const QString& okCaption);

    QPushButton* okButton() const { return ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* ok;
};

#pragma once
// The preview of an import: what will be added, what is kept because the day already has a
// message (with the choice to append where it fits in 255 characters), and what is skipped
// and why. It writes nothing itself; whoever opened it writes plan() after OK.

#include "exchange/import_plan.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;

class ImportPreview : public QDialog {
    Q_OBJECT
public:
    using DayMessages = std::function<std::string(const std::string&)>;

    ImportPreview(FileReading reading, DayMessages dayMessage, CodePage page,
                  QWidget* parent = nullptr);

    bool appendChosen() const;
    // The plan as the dialog shows it now.
    const ImportPlan& plan() const { return current; }

private:
    void showPlan();

    FileReading reading;
    DayMessages dayMessage;
    CodePage page;
    ImportPlan current;

    QLabel* lblSummary = nullptr;
    QLabel* lblAdded = nullptr;
    QListWidget* lstAdded = nullptr;
    QLabel* lblKept = nullptr;
    QCheckBox* chkAppend = nullptr;
    QListWidget* lstKept = nullptr;
    QLabel* lblSkipped = nullptr;
    QListWidget* lstSkipped = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

/*
 * Shows an import plan in three lists and lets the user switch appending on or off. The
 * constructor stores the inputs, builds the widgets and calls showPlan, which works out the plan
 * and fills in the texts; each toggle of the check box runs it again from the stored inputs.
 * Accepting or rejecting only closes the dialog. importIntoCalendar then asks appendChosen and
 * makes its own plan for writing.
 */
#include "exchange/import_preview.h"

#include "exchange/import_report.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A list for reading only. Uniform item sizes let Qt measure one row for all, which holds as long
// as the rows have the same height. The parent owns the list and deletes it.
QListWidget* listNamed(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(accessibleName);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

// The list must exist before its heading, which takes it as buddy. The text stays empty here
// because it carries a count that showPlan sets.
QLabel* headingFor(const char* name, QListWidget* list, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(list);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Runs on every replanning, so the old rows are cleared first. With no lines the list shows the
// placeholder and is disabled, which keeps "Nothing" from looking like an entry.
void fill(QListWidget* list, const QStringList& lines, const QString& none) {
    list->clear();
    list->addItems(lines.isEmpty() ? QStringList{none} : lines);
    list->setEnabled(!lines.isEmpty());
}

} // namespace

// fileReading and messages are moved into the members, so the body has to use the members and not
// the parameters.
ImportPreview::ImportPreview(FileReading fileReading, DayMessages messages, CodePage codePage,
                             QWidget* parent)
    : QDialog(parent), reading(std::move(fileReading)), dayMessage(std::move(messages)),
      page(codePage) {
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("Import dates"));
    setModal(true);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lstAdded = listNamed("lstAdded", QStringLiteral("Added"), this);
    lblAdded = headingFor("lblAdded", lstAdded, this);
    lstKept = listNamed("lstKept", QStringLiteral("Kept"), this);
    lblKept = headingFor("lblKept", lstKept, this);
    chkAppend = new QCheckBox(QStringLiteral("&Append to the day's message where it fits in 255 "
                                             "characters"),
                              this);
    chkAppend->setObjectName(QStringLiteral("chkAppend"));
    lstSkipped = listNamed("lstSkipped", QStringLiteral("Skipped"), this);
    lblSkipped = headingFor("lblSkipped", lstSkipped, this);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(lblAdded);
    // The stretch factors share out spare height 3 to 2 to 2, giving the added dates the largest
    // part.
    layout->addWidget(lstAdded, 3);
    layout->addWidget(lblKept);
    layout->addWidget(chkAppend);
    layout->addWidget(lstKept, 2);
    layout->addWidget(lblSkipped);
    layout->addWidget(lstSkipped, 2);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chkAppend, &QCheckBox::toggled, this, [this] { showPlan(); });
    resize(640, 520);
    // Has to come after all the widgets are made: showPlan uses the labels, lists and check box
    // without testing for null.
    showPlan();
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

bool ImportPreview::appendChosen() const {
    return chkAppend->isChecked();
}

// Plans from the start instead of patching the last plan, because one append can change what
// happens to later dates. Say a day has another message and the same new text comes twice:
// unticked, both are kept; ticked, the first is appended if it fits and the second is skipped as
// already there.
void ImportPreview::showPlan() {
    current = planImport(reading, dayMessage, page, chkAppend->isChecked());
    QStringList added;
    for (const PlannedDate& date : current.added) {
        added << addedLine(date);
    }
    QStringList kept;
    int appended = 0;
    for (const PlannedDate& date : current.kept) {
        kept << keptLine(date);
        appended += date.appended ? 1 : 0;
    }
    QStringList skipped;
    for (const SkippedEntry& entry : current.skipped) {
        skipped << skippedLine(entry);
    }
    // The last arg call below takes three strings at once, so sizes are turned into strings first.
    const auto count = [](std::size_t n) { return QString::number(n); };
    lblAdded->setText(QStringLiteral("Will be added (%1):").arg(count(current.added.size())));
    lblKept->setText(QStringLiteral("Kept, the day already has a message (%1):")
                         .arg(count(current.kept.size())));
    lblSkipped->setText(QStringLiteral("Skipped (%1):").arg(count(current.skipped.size())));
    fill(lstAdded, added, QStringLiteral("Nothing"));
    fill(lstKept, kept, QStringLiteral("Nothing"));
    fill(lstSkipped, skipped, QStringLiteral("Nothing"));
    // Ticking the box cannot empty the kept list: up to the first kept date both choices plan
    // alike, and that date is listed either way. So the box stays enabled and can be unticked
    // again.
    chkAppend->setEnabled(!current.kept.empty());
    // Judged by the writes, not by the lists: kept dates that are not appended change nothing, and
    // several dates on one day make one write.
    lblSummary->setText(current.writes.empty()
                            ? QStringLiteral("The import changes no day's message.")
                            : QStringLiteral("OK writes %1 day %2%3; Cancel writes nothing.")
                                  .arg(count(current.writes.size()),
                                       current.writes.size() == 1 ? QStringLiteral("message")
                                                                  : QStringLiteral("messages"),
                                       appended > 0
                                           ? QStringLiteral(", %1 of them appended").arg(appended)
                                           : QString()));
}

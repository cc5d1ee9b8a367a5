#include "widgets/list_box.h"

#include "widgets/lazy_list_model.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>

ListBox::ListBox(QWidget* parent) : QListView(parent), entries(new LazyListModel(this)) {
    setModel(entries);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListBox::itemSelectionChanged);
}

int ListBox::count() const {
    return static_cast<int>(entries->entries().size());
}

QString ListBox::itemText(int row) const {
    return entries->entries().value(row);
}

const QStringList& ListBox::items() const {
    return entries->entries();
}

QByteArray ListBox::itemData(int row) const {
    return entries->entryData(row);
}

void ListBox::setItems(QStringList items, QList<QByteArray> bytes) {
    const QSignalBlocker quiet(this);
    entries->setEntries(std::move(items), std::move(bytes));
}

void ListBox::addItem(const QString& text, const QByteArray& bytes) {
    entries->append(text, bytes);
    // A new entry the view shows is scrolled into view; one behind rows not shown yet waits
    // with them, as showing them all would hand a long list to the view at once.
    const int row = count() - 1;
    if (row < model()->rowCount()) {
        scrollTo(model()->index(row, 0));
    }
}

void ListBox::removeRow(int row) {
    const QSignalBlocker quiet(this);
    entries->removeEntry(row);
    // The view would select the next row in place of the removed one.
    setCurrentIndex(QModelIndex());
    clearSelection();
}

void ListBox::clear() {
    setItems({});
}

int ListBox::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int ListBox::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void ListBox::setCurrentRow(int row) {
    if (row < 0 || row >= count()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    while (row >= model()->rowCount() && entries->canFetchMore(QModelIndex())) {
        entries->fetchMore(QModelIndex());
    }
    setCurrentIndex(model()->index(row, 0));
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // End goes to the last entry of the whole list, not of the rows shown so far.
    if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier && count() > 0) {
        entries->showAll();
        setCurrentRow(count() - 1);
        scrollTo(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

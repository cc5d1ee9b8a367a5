#pragma once
// A list box of text entries, one selection at most, not sorted. Its entries are exposed to
// the view a batch at a time (LazyListModel), so a long list opens at once also with a
// screen reader listening; Home, End and a selection by row reach every entry.

#include <QListView>
#include <QStringList>

class LazyListModel;

class ListBox : public QListView {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    int count() const;
    QString itemText(int row) const;
    const QStringList& items() const;
    // The bytes kept with an entry (see LazyListModel); empty when none were given.
    QByteArray itemData(int row) const;
    // Replaces every entry, leaving none selected, without itemSelectionChanged(); bytes,
    // when given, holds one element per entry.
    void setItems(QStringList items, QList<QByteArray> bytes = {});
    // Adds an entry at the end; when the rows before it are all shown, it is shown too and
    // scrolled into view.
    void addItem(const QString& text, const QByteArray& bytes = {});
    // Removes an entry; the selection is left empty, without itemSelectionChanged().
    void removeRow(int row);
    void clear();

    // The selected entry's row, -1 for none.
    int selectedRow() const;
    int currentRow() const;
    // Selects and makes current an entry, showing the rows up to it.
    void setCurrentRow(int row);
    bool isSortingEnabled() const { return false; }

signals:
    // The user (or setCurrentRow) changed the selection.
    void itemSelectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    LazyListModel* entries;
};

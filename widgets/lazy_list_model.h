#pragma once
// The entries of a list box, shown to the view (and through it to assistive technology) a
// batch at a time: a list of a million entries costs the view and a screen reader only the
// rows scrolled to so far. The entries themselves are all held here, in order: each a text
// to show and, optionally, bytes of its own (Qt::UserRole), such as a file name's bytes
// that its text only shows.

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QStringList>

class LazyListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LazyListModel(QObject* parent = nullptr);

    // Every entry, also those not yet shown.
    const QStringList& entries() const { return all; }
    // The bytes kept with an entry; empty when none were given.
    QByteArray entryData(int row) const { return payloads.value(row); }
    // data, when given, holds one element per entry.
    void setEntries(QStringList entries, QList<QByteArray> data = {});
    // Adds an entry at the end: shown at once when every earlier entry is, else with the
    // rows before it.
    void append(const QString& entry, const QByteArray& data = {});
    void removeEntry(int row);
    // Shows every entry at once, as jumping to the end needs.
    void showAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kBatch = 64;

private:
    void showUpTo(qsizetype rows);

    QStringList all;
    QList<QByteArray> payloads;
    qsizetype shown = 0;
};

#include "widgets/lazy_list_model.h"

#include <algorithm>

LazyListModel::LazyListModel(QObject* parent) : QAbstractListModel(parent) {}

void LazyListModel::setEntries(QStringList entries, QList<QByteArray> data) {
    // One reset, not a row event per entry: a listening screen reader is told once.
    beginResetModel();
    all = std::move(entries);
    payloads = std::move(data);
    payloads.resize(all.size());
    shown = std::min<qsizetype>(all.size(), kBatch);
    endResetModel();
}

void LazyListModel::append(const QString& entry, const QByteArray& data) {
    all.append(entry);
    payloads.append(data);
    // Once every earlier entry is shown, so is the new one, wherever the batches ended: the
    // view fetches more only while it scrolls, and it would not scroll to this one.
    if (shown == all.size() - 1) {
        showUpTo(all.size());
    }
}

void LazyListModel::removeEntry(int row) {
    if (row < 0 || row >= all.size()) {
        return;
    }
    if (row < shown) {
        beginRemoveRows(QModelIndex(), row, row);
        all.removeAt(row);
        payloads.removeAt(row);
        --shown;
        endRemoveRows();
    } else {
        all.removeAt(row);
        payloads.removeAt(row);
    }
    // Keep a screenful shown when rows were taken from it.
    if (shown < kBatch && shown < all.size()) {
        showUpTo(std::min<qsizetype>(all.size(), kBatch));
    }
}

void LazyListModel::showAll() {
    showUpTo(all.size());
}

int LazyListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown);
}

QVariant LazyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown) {
        return {};
    }
    if (role == Qt::UserRole) {
        return payloads.at(index.row());
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    return all.at(index.row());
}

bool LazyListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && shown < all.size();
}

void LazyListModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) {
        showUpTo(std::min<qsizetype>(all.size(), shown + kBatch));
    }
}

void LazyListModel::showUpTo(qsizetype rows) {
    if (rows <= shown) {
        return;
    }
    beginInsertRows(QModelIndex(), static_cast<int>(shown), static_cast<int>(rows - 1));
    shown = rows;
    endInsertRows();
}

// The list box's entries: all held in order, handed to the view a batch at a time, with the
// model's signals telling the view (and a screen reader) only of the rows it has.

#include "widgets/lazy_list_model.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Taken from the model so that the row counts below follow it. One test names the entry after the
// first batch outright as 64.bmp, so it holds only for a batch of 64.
constexpr int kBatch = LazyListModel::kBatch;

// Each text carries its original index, so after a removal the text at a row shows which entry has
// moved there.
QStringList numbered(int count) {
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        entries << QStringLiteral("%1.bmp").arg(i);
    }
    return entries;
}

// Shows batch after batch as a view scrolling to the end does; returns the batches taken.
int fetchAll(LazyListModel& model) {
    int batches = 0;
    // The loop ends only when the model says nothing is left, so each fetchMore() has to show at
    // least one more row.
    while (model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
        ++batches;
    }
    return batches;
}

} // namespace

class LazyListModelTest : public QObject {
    Q_OBJECT

private slots:
    void entriesAreShownABatchAtATime_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstShown");
        QTest::addColumn<int>("batchesMore");
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("fewer than a batch") << 3 << 3 << 0;
        // With exactly one batch nothing is left over, so the model must not offer a further,
        // empty fetch.
        QTest::newRow("exactly a batch") << kBatch << kBatch << 0;
        QTest::newRow("one more than a batch") << kBatch + 1 << kBatch << 1;
        // 10 * 64 + 5 is 645 entries. The first 64 are shown at once; the other 581 take nine full
        // batches (576 rows) and a last one of 5, so ten fetches.
        QTest::newRow("many batches") << 10 * kBatch + 5 << kBatch << 10;
    }
    void entriesAreShownABatchAtATime() {
        QFETCH(int, count);
        QFETCH(int, firstShown);
        QFETCH(int, batchesMore);
        LazyListModel model;
        // A spy records only what is emitted after it is made, so both are set up before the
        // entries are given.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.setEntries(numbered(count));
        // One reset, not a row event per entry.
        QCOMPARE(resets.count(), 1);
        // The first batch arrives as part of the reset and is not announced again as inserted
        // rows.
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(model.entries().size(), count);
        QCOMPARE(model.rowCount(), firstShown);
        QCOMPARE(fetchAll(model), batchesMore);
        QCOMPARE(model.rowCount(), count);
        // Each fetch announces its whole batch in a single insertion.
        QCOMPARE(inserted.count(), batchesMore);
        // A tree's child level has no rows and fetches none.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    }

    void showAllShowsEveryEntryAtOnce() {
        LazyListModel model;
        model.setEntries(numbered(1000));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.showAll();
        QCOMPARE(model.rowCount(), 1000);
        // The 936 rows behind the first 64 arrive in one insertion, not in a series of batches.
        QCOMPARE(inserted.count(), 1);
        QVERIFY(!model.canFetchMore(QModelIndex()));
        model.showAll();
        // With nothing left to show, a second call must stay silent; announcing an empty range
        // would mislead a view.
        QCOMPARE(inserted.count(), 1);
    }

    void dataIsGivenOnlyForShownRows() {
        LazyListModel model;
        // One entry more than a batch leaves exactly one, at row kBatch, held but not shown.
        model.setEntries(numbered(kBatch + 1), {});
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("0.bmp"));
        QCOMPARE(model.data(model.index(1, 0), Qt::EditRole).toString(), QStringLiteral("1.bmp"));
        QVERIFY(!model.data(model.index(1, 0), Qt::ToolTipRole).isValid());
        // A row not shown yet has no index, and its entry is still held.
        QVERIFY(!model.index(kBatch, 0).isValid());
        QVERIFY(!model.data(model.index(kBatch, 0)).isValid());
        QCOMPARE(model.entries().at(kBatch), QStringLiteral("64.bmp"));
    }

    // Each entry may keep bytes of its own beside its text; the view reads them as the user
    // role, shown or not.
    void entriesKeepTheirBytes() {
        LazyListModel model;
        model.setEntries({QStringLiteral("a"), QStringLiteral("b")}, {"A-bytes", "B-bytes"});
        model.append(QStringLiteral("c"), "C-bytes");
        model.append(QStringLiteral("d"));
        QCOMPARE(model.entryData(0), QByteArray("A-bytes"));
        QCOMPARE(model.entryData(2), QByteArray("C-bytes"));
        QCOMPARE(model.entryData(3), QByteArray());
        QCOMPARE(model.data(model.index(1, 0), Qt::UserRole).toByteArray(), QByteArray("B-bytes"));
        model.removeEntry(0);
        // Text and bytes have to leave together. If only the text went, "b" would be paired with
        // "A-bytes" from here on.
        QCOMPARE(model.entryData(0), QByteArray("B-bytes"));
        QCOMPARE(model.entries().first(), QStringLiteral("b"));
        // Entries given without bytes have none, whatever the list had before.
        model.setEntries({QStringLiteral("x"), QStringLiteral("y")});
        QCOMPARE(model.entryData(0), QByteArray());
        QCOMPARE(model.entryData(1), QByteArray());
    }

    void anAppendedEntryIsShownOnlyWhenEveryEarlierOneIs_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("showAllFirst");
        QTest::addColumn<bool>("shownAtOnce");
        QTest::newRow("empty list") << 0 << false << true;
        QTest::newRow("short list") << 3 << false << true;
        // Being past the first batch does not hide an entry. All 64 are shown, so the new one
        // becomes row 64 at once.
        QTest::newRow("after a full batch, all shown") << kBatch << false << true;
        // The shown rows are the leading entries without gaps. With 64 of 192 shown, a new row 64
        // would stand for entry 64 and not for the appended one, so the model has to wait.
        QTest::newRow("behind rows not shown") << 3 * kBatch << false << false;
        QTest::newRow("long list, all shown") << 3 * kBatch << true << true;
    }
    void anAppendedEntryIsShownOnlyWhenEveryEarlierOneIs() {
        QFETCH(int, count);
        QFETCH(bool, showAllFirst);
        QFETCH(bool, shownAtOnce);
        LazyListModel model;
        model.setEntries(numbered(count));
        if (showAllFirst) {
            model.showAll();
        }
        const int before = model.rowCount();
        // Made after showAll(), so that the insertion showAll() causes is not counted as the
        // append's.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.append(QStringLiteral("new.bmp"));
        QCOMPARE(model.entries().size(), count + 1);
        QCOMPARE(model.entries().last(), QStringLiteral("new.bmp"));
        QCOMPARE(model.rowCount(), shownAtOnce ? before + 1 : before);
        QCOMPARE(inserted.count(), shownAtOnce ? 1 : 0);
        // It comes with the rows before it.
        fetchAll(model);
        QCOMPARE(model.data(model.index(count, 0)).toString(), QStringLiteral("new.bmp"));
    }

    void removingAShownRowTellsTheView() {
        LazyListModel model;
        model.setEntries(numbered(10));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.removeEntry(3);
        QCOMPARE(removed.count(), 1);
        // The arguments of rowsRemoved are parent, first and last, so index 1 is the first removed
        // row.
        QCOMPARE(removed.first().at(1).toInt(), 3);
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.entries().at(3), QStringLiteral("4.bmp"));
    }

    void removingARowNotShownTellsTheViewNothing() {
        LazyListModel model;
        model.setEntries(numbered(3 * kBatch));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Entry 128 of 192 lies well behind the 64 shown rows. The view has never heard of it, so
        // a removal signal would name a row it does not have.
        model.removeEntry(2 * kBatch);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(model.rowCount(), kBatch);
        QCOMPARE(model.entries().size(), 3 * kBatch - 1);
        // Entry 129 has moved up into place 128, which shows that the hidden entry really went.
        QCOMPARE(model.entries().at(2 * kBatch), QStringLiteral("%1.bmp").arg(2 * kBatch + 1));
    }

    // A row taken from the first screenful is made up from the rows behind it.
    void removingFromTheFirstBatchKeepsItFull() {
        LazyListModel model;
        model.setEntries(numbered(kBatch + 2));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Of 66 entries 64 are shown. Taking row 0 leaves 63, so one hidden entry, 64.bmp, is
        // brought in as row 63, with one insertion of its own.
        model.removeEntry(0);
        QCOMPARE(model.rowCount(), kBatch);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.data(model.index(kBatch - 1, 0)).toString(),
                 QStringLiteral("%1.bmp").arg(kBatch));
    }

    void removingARowThatDoesNotExistChangesNothing_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("before the first") << -1;
        // Row 5 equals the number of entries, the smallest index past the end, where a check off
        // by one would let it through.
        QTest::newRow("after the last") << 5;
    }
    void removingARowThatDoesNotExistChangesNothing() {
        QFETCH(int, row);
        LazyListModel model;
        model.setEntries(numbered(5));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.removeEntry(row);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(model.entries(), numbered(5));
    }
};

// The model needs no widgets, so this runs on a core application without a display.
QTEST_GUILESS_MAIN(LazyListModelTest)
#include "lazy_list_model_test.moc"

// The list box: every entry kept in order, shown to the view and to a screen reader a batch
// at a time, and reached by the keys and rows as a plain list box.

#include "tests/support/accessibility_listener.h"
#include "widgets/lazy_list_model.h"
#include "widgets/list_box.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QStringList numbered(int count) {
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        items << QStringLiteral("/pictures/%1.bmp").arg(i);
    }
    return items;
}

} // namespace

class ListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        list = new ListBox(window.get());
        list->setGeometry(0, 0, 185, 89);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        list->setFocus();
    }
    void cleanup() { window.reset(); }

    void aLongListIsShownABatchAtATime() {
        const QStringList items = numbered(100000);
        AccessibilityListener reader;
        list->setItems(items);
        QCOMPARE(list->count(), 100000);
        QCOMPARE(list->items(), items);
        QCOMPARE(list->model()->rowCount(), LazyListModel::kBatch);
        // A screen reader is told once of the new contents, and finds a screenful of rows.
        QVERIFY2(reader.heard(QStringLiteral("table")).size() <= 1,
                 qPrintable(reader.heard().join(QLatin1Char('\n'))));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QVERIFY(accessible->childCount() <= 2 * LazyListModel::kBatch);
        QCOMPARE(list->selectedRow(), -1);
    }

    void keysAndRowsReachEveryEntry() {
        list->setItems(numbered(1000));
        QSignalSpy changed(list, &ListBox::itemSelectionChanged);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentRow(), 999);
        QCOMPARE(list->selectedRow(), 999);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->selectedRow(), 0);
        list->setCurrentRow(700);
        QCOMPARE(list->selectedRow(), 700);
        QCOMPARE(list->itemText(700), QStringLiteral("/pictures/700.bmp"));
        QVERIFY(changed.count() >= 3);
    }

    void addingAndRemovingKeepTheOrder() {
        list->setItems(numbered(200));
        list->addItem(QStringLiteral("new.bmp"));
        list->addItem(QStringLiteral("new.bmp"));
        QCOMPARE(list->count(), 202);
        QCOMPARE(list->itemText(201), QStringLiteral("new.bmp"));
        QCOMPARE(list->itemText(200), QStringLiteral("new.bmp"));
        QSignalSpy changed(list, &ListBox::itemSelectionChanged);
        list->setCurrentRow(3);
        list->removeRow(list->selectedRow());
        QCOMPARE(list->count(), 201);
        QCOMPARE(list->itemText(3), QStringLiteral("/pictures/4.bmp"));
        QCOMPARE(list->selectedRow(), -1);
        QCOMPARE(changed.count(), 1);
        // A row not shown yet.
        list->removeRow(150);
        QCOMPARE(list->itemText(150), QStringLiteral("/pictures/152.bmp"));
        QCOMPARE(list->count(), 200);
    }

    // Each entry may keep bytes of its own beside its text, through every change.
    void entriesKeepTheirBytes() {
        list->setItems({QStringLiteral("a"), QStringLiteral("b")}, {"A-bytes", "B-bytes"});
        list->addItem(QStringLiteral("c"), "C-bytes");
        list->addItem(QStringLiteral("d"));
        QCOMPARE(list->itemData(0), QByteArray("A-bytes"));
        QCOMPARE(list->itemData(2), QByteArray("C-bytes"));
        QCOMPARE(list->itemData(3), QByteArray());
        QCOMPARE(list->model()->index(1, 0).data(Qt::UserRole).toByteArray(),
                 QByteArray("B-bytes"));
        list->setCurrentRow(0);
        list->removeRow(list->selectedRow());
        QCOMPARE(list->itemData(0), QByteArray("B-bytes"));
        QCOMPARE(list->itemText(0), QStringLiteral("b"));
        list->setItems({QStringLiteral("x")});
        QCOMPARE(list->itemData(0), QByteArray());
    }

    // An entry added behind rows not shown yet waits with them, so a long list is never
    // handed to the view (and a screen reader) whole; once they are shown, so is it.
    void anEntryAddedBehindHiddenRowsWaitsForThem() {
        list->setItems(numbered(100000));
        list->addItem(QStringLiteral("new.bmp"));
        QCOMPARE(list->count(), 100001);
        QCOMPARE(list->model()->rowCount(), LazyListModel::kBatch);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->model()->rowCount(), 100001);
        QCOMPARE(list->selectedRow(), 100000);
        QCOMPARE(list->itemText(100000), QStringLiteral("new.bmp"));
    }

    void clearingAndAddingAgain() {
        list->setItems(numbered(3));
        list->clear();
        QCOMPARE(list->count(), 0);
        list->addItem(QStringLiteral("only.bmp"));
        QCOMPARE(list->model()->rowCount(), 1);
    }

private:
    std::unique_ptr<QWidget> window;
    ListBox* list = nullptr;
};

QTEST_MAIN(ListBoxTest)
#include "list_box_test.moc"

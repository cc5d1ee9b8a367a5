// The pick list: code sets the index silently, the user's choice raises change().

#include "platform/pick_list.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Each test gets a fresh window and list, so no index or signal carries over from one to the next.
class PickListTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        // The window owns the list and deletes it in cleanup, so the plain pointer is good only
        // until then.
        list = new PickList(window.get());
        list->setGeometry(8, 16, 105, 24);
        list->addItems({"January", "February", "March", "April"});
        window->resize(200, 200);
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window, so the key tests depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        list->setFocus();
    }
    void cleanup() { window.reset(); }

    void isAListToPickFromOnly() {
        QVERIFY(!list->isEditable());
        QVERIFY(!list->lineEdit());
    }

    void settingTheIndexFromCodeIsSilent_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("an entry") << 2 << 2;
        QTest::newRow("none") << -1 << -1;
        // With four entries the valid indexes are 0 to 3; 4 and -7 both read back as -1, no
        // choice.
        QTest::newRow("past the end") << 4 << -1;
        QTest::newRow("far below") << -7 << -1;
    }
    void settingTheIndexFromCodeIsSilent() {
        QFETCH(int, index);
        QFETCH(int, expected);
        QSignalSpy change(list, &PickList::change);
        list->setItemIndex(index);
        QCOMPARE(list->itemIndex(), expected);
        QCOMPARE(change.count(), 0);
    }

    void aChoiceWithTheKeyboardRaisesChange() {
        QSignalSpy change(list, &PickList::change);
        // Starting at 1 leaves room both ways: Down goes to 2 and Up back to 1. The spy is already
        // listening, so the count of 1 below also shows that this call stayed silent.
        list->setItemIndex(1);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->itemIndex(), 2);
        QCOMPARE(change.count(), 1);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->itemIndex(), 1);
        QCOMPARE(change.count(), 2);
    }

    void aChoiceWithTheMouseRaisesChange() {
        QSignalSpy change(list, &PickList::change);
        list->showPopup();
        QAbstractItemView* view = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view. Row 3 is April.
        const QRect entry = view->visualRect(list->model()->index(3, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(list->itemIndex(), 3);
        QCOMPARE(change.count(), 1);
    }

    void theDroppedListShowsItsCountAndItemHeight() {
        list->setDropDownCount(10);
        QCOMPARE(list->maxVisibleItems(), 10);
        QCOMPARE(list->dropDownCount(), 10);
        // 16 is the height before any is set; the view's row hint must follow it, then the new 20.
        QCOMPARE(list->itemHeight(), 16);
        QCOMPARE(list->view()->sizeHintForRow(0), 16);
        list->setItemHeight(20);
        QCOMPARE(list->view()->sizeHintForRow(0), 20);
    }

private:
    std::unique_ptr<QWidget> window;
    PickList* list = nullptr;
};

QTEST_MAIN(PickListTest)
#include "pick_list_test.moc"

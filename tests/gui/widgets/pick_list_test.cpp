// The pick list: code sets the index silently, the user's choice raises change().

#include "tests/support/accessibility_listener.h"
#include "widgets/pick_list.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

class PickListTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        list = new PickList(window.get());
        list->setGeometry(8, 16, 105, 24);
        list->addItems({"January", "February", "March", "April"});
        window->resize(200, 200);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        list->setFocus();
    }
    void cleanup() { window.reset(); }

    // A screen reader hears the chosen entry with the list's name, and the new entry, as
    // text that arrives selected, each time the choice changes.
    void aScreenReaderHearsTheChosenEntry() {
        AccessibilityListener listener;
        list->setAccessibleName(QStringLiteral("Month"));
        list->setItemIndex(1);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Month"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("February"));
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("February"));
        QCOMPARE(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 8));
        QCOMPARE(iface->childCount(), 1);
        QCOMPARE(iface->child(0)->object(), list->view());
        QVERIFY(iface->state().collapsed && iface->state().expandable);

        listener.clear();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(listener.heard(QStringLiteral("text")),
                 QStringList{QStringLiteral("text ComboBox Month March")});
        QCOMPARE(text->text(0, -1), QStringLiteral("March"));
        listener.clear();
        list->setItemIndex(0);
        QCOMPARE(listener.heard(QStringLiteral("text")),
                 QStringList{QStringLiteral("text ComboBox Month January")});

        // Without the focus the entry is not drawn selected.
        list->clearFocus();
        QCOMPARE(text->selectionCount(), 0);
    }

    void isAListToPickFromOnly() {
        QVERIFY(!list->isEditable());
        QVERIFY(!list->lineEdit());
    }

    void settingTheIndexFromCodeIsSilent_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("an entry") << 2 << 2;
        QTest::newRow("none") << -1 << -1;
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
        list->setItemIndex(1);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->itemIndex(), 2);
        QCOMPARE(change.count(), 1);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->itemIndex(), 1);
        QCOMPARE(change.count(), 2);
    }

    // Typed text selects by its beginning; a list that wants the whole text selects only the
    // entry that the whole typed text names, and nothing on the way to it.
    void typedTextSelects_data() {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("indexAfterEachKey");
        const QStringList years = {"2000", "2001", "2002", "2003", "2004"};
        QTest::newRow("by prefix: a letter")
            << false << QStringList{"January", "February", "March"} << "f" << QList<int>{1};
        QTest::newRow("whole: the year at its last digit")
            << true << years << "2004" << QList<int>{0, 0, 0, 4};
        QTest::newRow("whole: a prefix selects nothing")
            << true << years << "200" << QList<int>{0, 0, 0};
        QTest::newRow("whole: no such entry") << true << years << "2010" << QList<int>{0, 0, 0, 0};
        QTest::newRow("whole: case does not matter")
            << true << QStringList{"January", "May"} << "may" << QList<int>{0, 0, 1};
    }
    void typedTextSelects() {
        QFETCH(bool, whole);
        QFETCH(QStringList, entries);
        QFETCH(QString, typed);
        QFETCH(QList<int>, indexAfterEachKey);
        list->clear();
        list->addItems(entries);
        list->setItemIndex(0);
        list->setTypedTextMustBeWhole(whole);
        QSignalSpy change(list, &PickList::change);
        QList<int> seen;
        for (const QChar key : typed) {
            QTest::keyClicks(list, QString(key));
            seen << list->itemIndex();
        }
        QCOMPARE(seen, indexAfterEachKey);
        QCOMPARE(change.count(), seen.last() == 0 ? 0 : 1);
    }

    void aChoiceWithTheMouseRaisesChange() {
        QSignalSpy change(list, &PickList::change);
        list->showPopup();
        QAbstractItemView* view = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QRect entry = view->visualRect(list->model()->index(3, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(list->itemIndex(), 3);
        QCOMPARE(change.count(), 1);
    }

    void theDroppedListShowsItsCountAndItemHeight() {
        list->setDropDownCount(10);
        QCOMPARE(list->maxVisibleItems(), 10);
        QCOMPARE(list->dropDownCount(), 10);
        QCOMPARE(list->itemHeight(), 16);
        QCOMPARE(list->view()->sizeHintForRow(0), 16);
        list->setItemHeight(20);
        QCOMPARE(list->view()->sizeHintForRow(0), 20);
    }

    // The focus shows in every style: the chosen entry stands in the highlight colours.
    void theFocusedListShowsItsEntryHighlighted() {
        list->setItemIndex(1);
        const QColor highlight = list->palette().color(QPalette::Highlight);
        const auto highlighted = [&] {
            const QImage image = list->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    count += image.pixelColor(x, y) == highlight ? 1 : 0;
                }
            }
            return count;
        };
        QVERIFY(list->hasFocus());
        const int focused = highlighted();
        auto* other = new QWidget(window.get());
        other->setFocusPolicy(Qt::StrongFocus);
        other->show();
        other->setFocus();
        QVERIFY(!list->hasFocus());
        const int unfocused = highlighted();
        QVERIFY2(focused > 30 * 10 && unfocused < focused / 10,
                 qPrintable(QStringLiteral("%1 against %2").arg(focused).arg(unfocused)));
    }

    // Some styles drop the list over the current entry and fill the screen with it; the
    // year list must show its 10 entries in every style.
    void theDroppedYearListShowsTenRowsInEveryStyle_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("the default style") << QString();
        for (const QString& key : QStyleFactory::keys()) {
            QTest::newRow(qPrintable(key)) << key;
        }
    }
    void theDroppedYearListShowsTenRowsInEveryStyle() {
        QFETCH(QString, style);
        const QString defaultStyle = QApplication::style()->name();
        if (!style.isEmpty()) {
            QApplication::setStyle(style);
        }
        auto* years = new PickList(window.get());
        years->setGeometry(8, 40, 105, 24);
        for (int year = 1900; year <= 2100; ++year) {
            years->addItem(QString::number(year));
        }
        years->setDropDownCount(10);
        years->setItemIndex(126);
        years->showPopup();
        QAbstractItemView* view = years->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        int whole = 0;
        for (int row = 0; row < years->count(); ++row) {
            const QRect entry = view->visualRect(years->model()->index(row, 0));
            whole += view->viewport()->rect().contains(entry) ? 1 : 0;
        }
        const int popupHeight = view->window()->height();
        years->hidePopup();
        QApplication::setStyle(defaultStyle);
        QCOMPARE(whole, 10);
        QVERIFY2(popupHeight < 11 * 16 + 16, qPrintable(QString::number(popupHeight)));
    }

private:
    std::unique_ptr<QWidget> window;
    PickList* list = nullptr;
};

QTEST_MAIN(PickListTest)
#include "pick_list_test.moc"

// The edge alignment of the form definitions: which room each aligned child takes, how
// hidden children give theirs up, and how the layout follows the container.

#include "widgets/edge_layout.h"
#include "widgets/panel.h"

#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Builds small windows of plain widgets, gives each child an "align" value and a design rectangle,
// runs installEdgeLayouts on the window and compares the resulting geometry with rectangles worked
// out by hand. The "align" property and the design size have to be set before the install call,
// since that call reads the property and the sizes decide how much room each edge takes. Most
// tests share the five-pane window that init builds; those that need other shapes make a local
// window. After a later change the first check is a QTRY_COMPARE, because the layout catches up
// through the event loop.
QWidget* alignedChild(QWidget* parent, const char* name, const char* align, QRect design) {
    auto* child = new QWidget(parent);
    child->setObjectName(QLatin1String(name));
    child->setProperty("align", QString::fromLatin1(align));
    child->setGeometry(design);
    return child;
}

// The main window's five panes at their design places, the client pane created first to
// show that the kind, not the order of creation, decides who takes room first.
struct MainWindowShape {
    // The panes tile the window exactly: 105 + 223 + 146 = 474 across and 57 + 190 + 48 = 295
    // down. At the design size the layout should therefore move nothing.
    MainWindowShape() {
        window.resize(474, 295);
        client = alignedChild(&window, "client", "client", {105, 57, 223, 190});
        top = alignedChild(&window, "top", "top", {0, 0, 474, 57});
        bottom = alignedChild(&window, "bottom", "bottom", {0, 247, 474, 48});
        left = alignedChild(&window, "left", "left", {0, 57, 105, 190});
        right = alignedChild(&window, "right", "right", {328, 57, 146, 190});
        // No "align" property is set here, so the layout has to leave this widget where it is,
        // even after the window is resized.
        loose = new QWidget(&window);
        loose->setGeometry(5, 6, 7, 8);
        installEdgeLayouts(&window);
        window.show();
    }
    // Held by value and the Qt parent of every pane, so destroying the struct deletes them all.
    // The pointers below own nothing.
    QWidget window;
    QWidget* client;
    QWidget* top;
    QWidget* bottom;
    QWidget* left;
    QWidget* right;
    QWidget* loose;
};

} // namespace

class EdgeLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row, so a pane hidden or
    // resized by one row is back in place for the next.
    void init() {
        shape = std::make_unique<MainWindowShape>();
        QVERIFY(QTest::qWaitForWindowExposed(&shape->window));
    }
    void cleanup() { shape.reset(); }

    void designSizeGivesTheDesignPlaces() {
        QCOMPARE(shape->top->geometry(), QRect(0, 0, 474, 57));
        QCOMPARE(shape->bottom->geometry(), QRect(0, 247, 474, 48));
        QCOMPARE(shape->left->geometry(), QRect(0, 57, 105, 190));
        QCOMPARE(shape->right->geometry(), QRect(328, 57, 146, 190));
        QCOMPARE(shape->client->geometry(), QRect(105, 57, 223, 190));
        QCOMPARE(shape->loose->geometry(), QRect(5, 6, 7, 8));
    }

    // A hidden pane's size is added to the client's. The client's origin moves only when the pane
    // lay above or to the left of it: without "left", x drops from 105 to 0 and the width becomes
    // 223 + 105 = 328.
    void hiddenChildrenLeaveTheirRoom_data() {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QRect>("client");
        QTest::newRow("right") << QStringList{"right"} << QRect(105, 57, 223 + 146, 190);
        QTest::newRow("left") << QStringList{"left"} << QRect(0, 57, 223 + 105, 190);
        QTest::newRow("left and right") << QStringList{"left", "right"} << QRect(0, 57, 474, 190);
        QTest::newRow("top") << QStringList{"top"} << QRect(105, 0, 223, 190 + 57);
        QTest::newRow("bottom") << QStringList{"bottom"} << QRect(105, 57, 223, 190 + 48);
    }
    void hiddenChildrenLeaveTheirRoom() {
        QFETCH(QStringList, hidden);
        QFETCH(QRect, client);
        for (const QString& name : hidden) {
            // The lookup goes by the object name alignedChild set, so the names in the data rows
            // must match those in MainWindowShape; findChild returns null for an unknown one.
            shape->window.findChild<QWidget*>(name)->hide();
        }
        QTRY_COMPARE(shape->client->geometry(), client);
        for (const QString& name : hidden) {
            shape->window.findChild<QWidget*>(name)->show();
        }
        // The design rectangle has to come back, which means a pane's own size must survive the
        // time it is hidden.
        QTRY_COMPARE(shape->client->geometry(), QRect(105, 57, 223, 190));
    }

    void resizingFollowsTheContainer() {
        shape->window.resize(574, 395);
        // Both sides grow by 100, and only the client grows in both directions. The bottom pane
        // moves to 395 - 48 = 347 and the right one to 574 - 146 = 428, each keeping its
        // thickness.
        QTRY_COMPARE(shape->client->geometry(), QRect(105, 57, 323, 290));
        QCOMPARE(shape->top->geometry(), QRect(0, 0, 574, 57));
        QCOMPARE(shape->bottom->geometry(), QRect(0, 347, 574, 48));
        QCOMPARE(shape->left->geometry(), QRect(0, 57, 105, 290));
        QCOMPARE(shape->right->geometry(), QRect(428, 57, 146, 290));
        QCOMPARE(shape->loose->geometry(), QRect(5, 6, 7, 8));
    }

    void theContainerCanShrinkBelowItsChildren() {
        // A layout that reported a minimum size would have Qt put it on this top-level window, and
        // the resize below would then stop short of 40 x 60.
        QCOMPARE(shape->window.minimumSize(), QSize(0, 0));
        shape->window.resize(40, 60);
        QTRY_COMPARE(shape->window.size(), QSize(40, 60));
        // The edges keep their own sizes; what is left for the client is nothing.
        QCOMPARE(shape->top->height(), 57);
        // The side panes want 105 + 146 = 251 of 40 pixels and the top and bottom 57 + 48 = 105 of
        // 60, so the remainder is negative both ways and has to end at zero.
        QCOMPARE(shape->client->size(), QSize(0, 0));
    }

    void aChildResizedFromCodeTakesItsNewRoom() {
        // The top pane grows by 13, so the client starts at 70 and shrinks to 190 - 13 = 177. The
        // layout has to follow the child's present height, not the one it had at installation.
        shape->top->resize(474, 70);
        QTRY_COMPARE(shape->client->geometry(), QRect(105, 70, 223, 177));
    }

    void childrenOfOneKindStackInChildOrder() {
        QWidget window;
        window.resize(100, 100);
        // top1 is designed below top2 yet must end up above it, as child order decides and not the
        // design position. The tops fill 0 to 30 and the bottoms stack upwards from 100 to 89,
        // which leaves 59 rows for the sides.
        QWidget* top1 = alignedChild(&window, "top1", "top", {0, 50, 100, 10});
        QWidget* top2 = alignedChild(&window, "top2", "top", {0, 0, 100, 20});
        QWidget* bottom1 = alignedChild(&window, "bottom1", "bottom", {0, 0, 100, 5});
        QWidget* bottom2 = alignedChild(&window, "bottom2", "bottom", {0, 0, 100, 6});
        QWidget* left1 = alignedChild(&window, "left1", "left", {0, 0, 7, 1});
        QWidget* left2 = alignedChild(&window, "left2", "left", {0, 0, 8, 1});
        QWidget* right1 = alignedChild(&window, "right1", "right", {0, 0, 9, 1});
        QWidget* right2 = alignedChild(&window, "right2", "right", {0, 0, 4, 1});
        installEdgeLayouts(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(top1->geometry(), QRect(0, 0, 100, 10));
        QCOMPARE(top2->geometry(), QRect(0, 10, 100, 20));
        QCOMPARE(bottom1->geometry(), QRect(0, 95, 100, 5));
        QCOMPARE(bottom2->geometry(), QRect(0, 89, 100, 6));
        QCOMPARE(left1->geometry(), QRect(0, 30, 7, 59));
        QCOMPARE(left2->geometry(), QRect(7, 30, 8, 59));
        QCOMPARE(right1->geometry(), QRect(91, 30, 9, 59));
        QCOMPARE(right2->geometry(), QRect(87, 30, 4, 59));
    }

    void childrenAlignInsideAPanelsFrame() {
        // The picture pane: a raised bevel one pixel wide around the picture and the
        // button bar.
        QWidget window;
        // Inside the one-pixel bevel 103 x 188 remain; the bar takes 21 rows and the picture the
        // other 167.
        window.resize(105, 190);
        auto* pane = new Panel(&window);
        pane->setGeometry(0, 0, 105, 190);
        QWidget* image = alignedChild(pane, "image", "client", {1, 1, 103, 167});
        QWidget* bar = alignedChild(pane, "bar", "bottom", {1, 168, 103, 21});
        installEdgeLayouts(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(image->geometry(), QRect(1, 1, 103, 167));
        QCOMPARE(bar->geometry(), QRect(1, 168, 103, 21));

        // A wider frame moves the children in.
        pane->setBorderWidth(2);
        // The inset is now the bevel's 1 plus the border's 2, so 3 on each side: 105 - 6 = 99
        // across, and 190 - 6 - 21 = 163 down for the picture.
        QTRY_COMPARE(image->geometry(), QRect(3, 3, 99, 163));
        QCOMPARE(bar->geometry(), QRect(3, 166, 99, 21));
    }

    // "valid" tells whether installation accepts the value, "aligned" whether the window then gets
    // an EdgeLayout. "none" and the empty string are accepted but produce no layout.
    void alignValuesAreChecked_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("aligned");
        QTest::addColumn<bool>("valid");
        QTest::newRow("top") << "top" << true << true;
        QTest::newRow("bottom") << "bottom" << true << true;
        QTest::newRow("left") << "left" << true << true;
        QTest::newRow("right") << "right" << true << true;
        QTest::newRow("client") << "client" << true << true;
        QTest::newRow("none") << "none" << false << true;
        QTest::newRow("empty") << "" << false << true;
        QTest::newRow("wrong case") << "Top" << false << false;
        QTest::newRow("unknown") << "middle" << false << false;
        // A form written with the names of an earlier format fails when it is built.
        QTest::newRow("earlier top") << "alTop" << false << false;
        QTest::newRow("earlier client") << "alClient" << false << false;
        QTest::newRow("earlier none") << "alNone" << false << false;
    }
    void alignValuesAreChecked() {
        QFETCH(QString, value);
        QFETCH(bool, aligned);
        QFETCH(bool, valid);
        QWidget window;
        auto* child = new QWidget(&window);
        child->setProperty("align", value);
        if (!valid) {
            // A bad value has to stop the installation with an exception; there is no layout to
            // look at afterwards.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, installEdgeLayouts(&window));
            return;
        }
        installEdgeLayouts(&window);
        // The cast gives null both for a missing layout and for one of another class, so this one
        // pointer covers the unaligned rows too.
        auto* layout = qobject_cast<EdgeLayout*>(window.layout());
        QCOMPARE(layout != nullptr, aligned);
        if (layout) {
            QCOMPARE(layout->alignOf(child), parseEdgeAlign(value));
        }
    }

    void nestedContainersGetTheirOwnLayouts() {
        QWidget window;
        auto* outer = alignedChild(&window, "outer", "client", {0, 0, 50, 50});
        auto* inner = alignedChild(outer, "inner", "top", {0, 0, 50, 10});
        // One call on the outermost window has to reach containers at every depth used here. The
        // innermost widget has no aligned children and so stays without a layout.
        installEdgeLayouts(&window);
        QVERIFY(qobject_cast<EdgeLayout*>(window.layout()));
        QVERIFY(qobject_cast<EdgeLayout*>(outer->layout()));
        QVERIFY(!inner->layout());
    }

private:
    // The main window's shape, made anew for every test.
    std::unique_ptr<MainWindowShape> shape;
};

QTEST_MAIN(EdgeLayoutTest)

#include "edge_layout_test.moc"

#include "platform/pick_list.h"

#include <QAbstractItemView>
#include <QPointer>

// Gives every entry of the dropped-down list one fixed height and leaves the drawing to
// the style's own delegate, so the list looks as the style draws it.
class FixedHeightDelegate : public QAbstractItemDelegate {
public:
    FixedHeightDelegate(QAbstractItemDelegate* styledDelegate, int rowHeight, QObject* parent)
        : QAbstractItemDelegate(parent), styled(styledDelegate), height(rowHeight) {}

    void setHeight(int h) { height = h; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (styled) {
            styled->paint(painter, option, index);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize own = styled ? styled->sizeHint(option, index) : QSize(0, height);
        return QSize(own.width(), height);
    }

private:
    QPointer<QAbstractItemDelegate> styled;
    int height;
};

PickList::PickList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    QAbstractItemView* list = view();
    // The view keeps the style's delegate alive as its child; ours only wraps it.
    heights = new FixedHeightDelegate(list->itemDelegate(), entryHeight, list);
    list->setItemDelegate(heights);
    connect(this, &QComboBox::activated, this, [this] { emit change(); });
}

void PickList::setItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void PickList::setItemHeight(int height) {
    if (height == entryHeight) {
        return;
    }
    entryHeight = height;
    if (heights) {
        heights->setHeight(height);
        view()->doItemsLayout();
    }
}

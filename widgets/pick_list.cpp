#include "widgets/pick_list.h"

#include "widgets/captioned_accessibility.h"
#include "widgets/pick_list_accessibility.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStylePainter>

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

namespace {

// The application's style, except that the dropped-down list opens below its control with
// dropDownCount() entries. Styles that drop the list over the current entry (Fusion among
// them) ignore the number of entries to show and fill the screen.
class ListBelowStyle : public QProxyStyle {
public:
    explicit ListBelowStyle(QStyle* base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

PickList::PickList(QWidget* parent) : QComboBox(parent) {
    installCaptionedAccessibility();
    installPickListAccessibility();
    setEditable(false);
    // A fresh instance of the application's style under the proxy (a proxy owns its base).
    // A style sheet would do the same, at the cost of Qt's style sheet machinery for the
    // control and its list: several milliseconds at start-up.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name())) {
        auto* own = new ListBelowStyle(base);
        own->setParent(this);
        setStyle(own);
    } else {
        setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    }
    QAbstractItemView* list = view();
    // The view keeps the style's delegate alive as its child; ours only wraps it.
    heights = new FixedHeightDelegate(list->itemDelegate(), entryHeight, list);
    list->setItemDelegate(heights);
    // Every entry has the one height, and the list, dropped below its control, is as wide as
    // the control whatever its entries: the view can lay them all out from the first one's
    // size. Otherwise it measures the text of every entry (201 in the year list) each time
    // the control's font is set, at start-up among other times.
    if (auto* entries = qobject_cast<QListView*>(list)) {
        entries->setUniformItemSizes(true);
    }
    connect(this, &QComboBox::activated, this, [this] { emit change(); });
    connect(this, &QComboBox::currentTextChanged, this, [this] { announcePickListChoice(*this); });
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

void PickList::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plainText =
        !text.isEmpty() && text.at(0).isPrint() && text.at(0) != u' ' &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (!wholeTypedText || !plainText) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    typeAhead(text);
}

void PickList::typeAhead(const QString& text) {
    // Keys typed within the platform's keyboard input interval make one text, as they do
    // for the list's own search.
    if (!sinceLastTyped.isValid() ||
        sinceLastTyped.elapsed() > QApplication::keyboardInputInterval()) {
        typed.clear();
    }
    sinceLastTyped.start();
    typed += text;
    const int index = findText(typed, Qt::MatchFixedString);
    if (index >= 0 && index != currentIndex()) {
        setCurrentIndex(index);
        emit change();
    }
}

void PickList::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (hasFocus() && !isEditable()) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        painter.fillRect(field, option.palette.brush(QPalette::Highlight));
        option.palette.setBrush(QPalette::ButtonText,
                                option.palette.brush(QPalette::HighlightedText));
        option.palette.setBrush(QPalette::Text, option.palette.brush(QPalette::HighlightedText));
        option.palette.setBrush(QPalette::WindowText,
                                option.palette.brush(QPalette::HighlightedText));
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

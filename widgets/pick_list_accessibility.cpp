#include "widgets/pick_list_accessibility.h"

#include "widgets/pick_list.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <mutex>

namespace {

class PickListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PickListAccessible(PickList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    PickList* list() const { return static_cast<PickList*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // The dropped-down list, as Qt's own combo box has it.
    int childCount() const override { return list()->view() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && list()->view() != nullptr
                   ? QAccessible::queryAccessibleInterface(list()->view())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return list()->currentText();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        const bool open = list()->view() != nullptr && list()->view()->isVisible();
        s.expanded = open;
        s.collapsed = !open;
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            list()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    // The text is the chosen entry, read-only. While the list has the focus the entry is
    // drawn highlighted, and so it counts as selected: a reader speaks a new entry that
    // arrives selected, as it does in an editable combo box.
    bool entrySelected() const { return list()->hasFocus() && !list()->currentText().isEmpty(); }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const bool whole = selectionIndex == 0 && entrySelected();
        *startOffset = 0;
        *endOffset = whole ? characterCount() : 0;
    }
    int selectionCount() const override { return entrySelected() ? 1 : 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString whole = list()->currentText();
        const int start = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
        const int end = std::clamp(endOffset < 0 ? static_cast<int>(whole.size()) : endOffset,
                                   start, static_cast<int>(whole.size()));
        return whole.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }
};

QAccessibleInterface* pickListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("PickList")) {
        if (auto* list = qobject_cast<PickList*>(object)) {
            return new PickListAccessible(list);
        }
    }
    return nullptr;
}

} // namespace

void installPickListAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(pickListFactory); });
}

void announcePickListChoice(PickList& list) {
    if (!QAccessible::isActive()) {
        return;
    }
    // A reader speaks text that arrives, selected, in the control that has its attention.
    // Told of the old entry's removal too, it would say that the selection was deleted.
    QAccessibleTextInsertEvent inserted(&list, 0, list.currentText());
    QAccessible::updateAccessibility(&inserted);
}

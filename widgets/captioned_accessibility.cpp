#include "widgets/captioned_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QMetaObject>
#include <QWidget>

#include <mutex>

namespace {

class CaptionedAccessible : public QAccessibleWidget {
public:
    CaptionedAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString explicitName = widget()->accessibleName();
            return explicitName.isEmpty() ? widget()->property("caption").toString() : explicitName;
        }
        if (t == QAccessible::Accelerator) {
            // A control that takes no focus is reached by a key of its own.
            return widget()->property("accessibleShortcut").toString();
        }
        return QAccessibleWidget::text(t);
    }
};

// A panel that holds other controls is a pane; one that only shows its caption (the
// clock, the date heading, the ticker line) is static text.
class PanelAccessible : public CaptionedAccessible {
public:
    explicit PanelAccessible(QWidget* widget)
        : CaptionedAccessible(widget, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return widget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                   ? QAccessible::Pane
                   : QAccessible::StaticText;
    }
};

class FlatButtonAccessible : public CaptionedAccessible {
public:
    explicit FlatButtonAccessible(QWidget* widget)
        : CaptionedAccessible(widget, QAccessible::Button) {}

    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && widget()->isEnabled()) {
            QMetaObject::invokeMethod(widget(), "click");
        }
    }
};

// Qt names a drop-down list on Linux by its current entry and leaves its label to a
// relation; a reader then says "2026 combo box". Here the name is the list's own (its
// label's word, "Year"), and the entry is its value.
class PickListAccessible : public QAccessibleWidget {
public:
    explicit PickListAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return box()->currentText();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (box()->view()->isVisible()) {
                box()->hidePopup();
            } else {
                box()->showPopup();
            }
        }
    }
    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }
};

QAccessibleInterface* captionedFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    if (className == QLatin1String("Panel")) {
        return new PanelAccessible(widget);
    }
    if (className == QLatin1String("FlatButton")) {
        return new FlatButtonAccessible(widget);
    }
    if (className == QLatin1String("PickList")) {
        return new PickListAccessible(static_cast<QComboBox*>(widget));
    }
    // A window made of a plain QWidget (the main window) is a frame to assistive
    // technology, named by its caption, rather than an unnamed filler.
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void installCaptionedAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(captionedFactory); });
}

void notifyCaptionChanged(QWidget* widget) {
    // With an explicit accessible name the caption does not name the widget.
    if (!widget->accessibleName().isEmpty() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

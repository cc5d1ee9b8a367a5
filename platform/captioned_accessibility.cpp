/*
 * Gives assistive technology a name, a role and a press action for widgets whose visible text lies
 * in a "caption" property. Qt hands captionedFactory a class name and an object, and the interface
 * it gets back reads the widget anew on each query, so no name or state is cached here.
 * installCaptionedAccessibility registers the factory, and notifyCaptionChanged tells listeners
 * that a name read earlier is out of date.
 */
#include "platform/captioned_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
        // Worked out on each call, so the role follows children added or removed later;
        // grandchildren do not count.
        return widget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                   ? QAccessible::Pane
                   : QAccessible::StaticText;
    }
};

class FlatButtonAccessible : public CaptionedAccessible {
public:
    explicit FlatButtonAccessible(QWidget* widget)
        : CaptionedAccessible(widget, QAccessible::Button) {}

    // Replaces the base class's list, so a disabled button offers no action at all.
    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && widget()->isEnabled()) {
            // The method is looked up by name at run time: the widget needs a slot or invokable
            // method click() without arguments, and renaming it would still compile.
            QMetaObject::invokeMethod(widget(), "click");
        }
    }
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
    // Null lets Qt go on to other factories and then to the superclass's name, so a class derived
    // from Panel still gets PanelAccessible.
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

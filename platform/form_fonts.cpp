/*
 * Turns pixel heights held in a dynamic property into widget fonts, first while a form is being
 * set up and then once more over the finished tree. buildForm puts a filter on the whole
 * application while setUp runs, so a size takes effect as soon as its property is set; the closing
 * pass then walks from root downwards.
 */
#include "platform/form_fonts.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QWidget>

namespace {

constexpr char kPixelSizeProperty[] = "fontPixelSize";

void applyOwnSize(QWidget* widget) {
    // An invalid value means the property was never set, and the widget keeps its inherited font.
    const QVariant size = widget->property(kPixelSizeProperty);
    if (size.isValid()) {
        QFont font = widget->font();
        font.setPixelSize(size.toInt());
        widget->setFont(font);
    }
}

void applyTo(QWidget* widget) {
    applyOwnSize(widget);
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child)) {
            applyTo(childWidget);
        }
    }
}

// Applies a widget's size as the form sets it, for as long as it is installed.
class SizeOnSetting final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
                kPixelSizeProperty) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                applyOwnSize(widget);
            }
        }
        // False passes the event on, so the widget still receives it.
        return false;
    }
};

} // namespace

void buildForm(QWidget* root, const std::function<void()>& setUp) {
    {
        SizeOnSetting sizes;
        QCoreApplication* application = QCoreApplication::instance();
        if (application != nullptr) {
            application->installEventFilter(&sizes);
        }
        setUp();
        // The filter is removed with sizes, here, whether or not setUp threw.
    }
    applyFormFontSizes(root);
}

void applyFormFontSizes(QWidget* root) {
    applyTo(root);
}

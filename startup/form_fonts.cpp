#include "startup/form_fonts.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QGuiApplication>
#include <QWidget>

#include <optional>

namespace {

constexpr char kPixelSizeProperty[] = "fontPixelSize";

void applyOwnSize(QWidget* widget) {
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

// Applies a widget's size as the form sets it, for as long as it is installed. Once the
// root has its font, that font stands in for the application's until the form is built:
// a text edit lays out its empty document in the application's font the moment it is made,
// before the form gives it a font, and loading a font only for that costs the start-up a
// font engine and the pages of another font file. The application's font is swapped
// through QGuiApplication, which leaves the fonts the desktop theme gives classes of widgets
// (menus, message boxes, tips) alone and sends no font change to the widgets already made:
// their fonts depend on their form's, not on the application's.
class SizeOnSetting final : public QObject {
public:
    explicit SizeOnSetting(QWidget* formRoot) : root(formRoot) {}
    SizeOnSetting(const SizeOnSetting&) = delete;
    SizeOnSetting& operator=(const SizeOnSetting&) = delete;
    ~SizeOnSetting() override {
        if (applicationFont) {
            QGuiApplication::setFont(*applicationFont);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
                kPixelSizeProperty) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                applyOwnSize(widget);
                if (widget == root && !applicationFont) {
                    applicationFont = QGuiApplication::font();
                    QGuiApplication::setFont(root->font());
                }
            }
        }
        return false;
    }

private:
    QWidget* root;
    std::optional<QFont> applicationFont;
};

} // namespace

void buildForm(QWidget* root, const std::function<void()>& setUp) {
    {
        SizeOnSetting sizes(root);
        QCoreApplication* application = QCoreApplication::instance();
        if (application != nullptr) {
            application->installEventFilter(&sizes);
        }
        setUp();
        // The filter is removed, and the application's font given back, with sizes, here,
        // whether or not setUp threw.
    }
    applyFormFontSizes(root);
}

void applyFormFontSizes(QWidget* root) {
    applyTo(root);
}

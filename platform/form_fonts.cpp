/*
 * Walks the widget tree recursively, changing only the pixel size of each font; a widget without
 * the property keeps its font, but its children are still visited.
 */
#include "platform/form_fonts.h"

#include <QWidget>

namespace {

void applyTo(QWidget* widget) {
    const QVariant size = widget->property("fontPixelSize");
    if (size.isValid()) {
        QFont font = widget->font();
        font.setPixelSize(size.toInt());
        widget->setFont(font);
    }
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child)) {
            applyTo(childWidget);
        }
    }
}

} // namespace

void applyFormFontSizes(QWidget* root) {
    applyTo(root);
}

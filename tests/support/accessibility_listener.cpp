#include "tests/support/accessibility_listener.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

// The update handler is a plain function without a context argument, so the lines cannot be
// members of the listener.
QStringList lines;
QAccessible::UpdateHandler previousHandler = nullptr;

QString kindOf(QAccessible::Event type) {
    switch (type) {
    case QAccessible::Focus:
        return QStringLiteral("focus");
    case QAccessible::Selection:
        return QStringLiteral("selection");
    case QAccessible::StateChanged:
        return QStringLiteral("state");
    case QAccessible::NameChanged:
        return QStringLiteral("name");
    case QAccessible::DescriptionChanged:
        return QStringLiteral("description");
    case QAccessible::ValueChanged:
        return QStringLiteral("value");
    case QAccessible::TableModelChanged:
        return QStringLiteral("table");
    case QAccessible::TextInserted:
        return QStringLiteral("text");
    default:
        return QString();
    }
}

void record(QAccessibleEvent* event) {
    const QString kind = kindOf(event->type());
    if (kind.isEmpty()) {
        return;
    }
    QAccessibleInterface* iface = event->accessibleInterface();
    QString line =
        kind + QLatin1Char(' ') +
        (iface ? roleName(iface->role()) + QLatin1Char(' ') + iface->text(QAccessible::Name)
               : QStringLiteral("-"));
    if (event->type() == QAccessible::TextInserted) {
        line += QLatin1Char(' ') + static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    }
    lines << line;
}

// A platform without accessibility support returns null here, and the call then does nothing.
void setActive(bool active) {
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        platform->setActive(active);
    }
}

} // namespace

AccessibilityListener::AccessibilityListener() {
    lines.clear();
    // The handler is in place before accessibility goes active, so events caused by the activation
    // are recorded too. The destructor goes the opposite way.
    previousHandler = QAccessible::installUpdateHandler(record);
    setActive(true);
}

AccessibilityListener::~AccessibilityListener() {
    setActive(false);
    QAccessible::installUpdateHandler(previousHandler);
    lines.clear();
}

QStringList AccessibilityListener::heard() const {
    return lines;
}

QStringList AccessibilityListener::heard(const QString& kind) const {
    QStringList matching;
    for (const QString& line : lines) {
        // The space makes the whole first word count, so a kind matches only itself and not a
        // longer word that begins with it.
        if (line.startsWith(kind + QLatin1Char(' '))) {
            matching << line;
        }
    }
    return matching;
}

void AccessibilityListener::clear() {
    lines.clear();
}

// Several texts differ from Qt's enum names, such as "Frame" for Window and "Filler" for Client,
// and expected lines must use these. An unlisted role shows its value in hex, so 51 gives
// "Role33".
QString roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return QStringLiteral("Frame");
    case QAccessible::Dialog:
        return QStringLiteral("Dialog");
    case QAccessible::AlertMessage:
        return QStringLiteral("Alert");
    case QAccessible::Table:
        return QStringLiteral("Table");
    case QAccessible::Cell:
        return QStringLiteral("Cell");
    case QAccessible::ColumnHeader:
        return QStringLiteral("ColumnHeader");
    case QAccessible::StaticText:
        return QStringLiteral("Label");
    case QAccessible::Pane:
        return QStringLiteral("Pane");
    case QAccessible::Button:
        return QStringLiteral("Button");
    case QAccessible::ComboBox:
        return QStringLiteral("ComboBox");
    case QAccessible::EditableText:
        return QStringLiteral("Text");
    case QAccessible::List:
        return QStringLiteral("List");
    case QAccessible::ListItem:
        return QStringLiteral("ListItem");
    case QAccessible::CheckBox:
        return QStringLiteral("CheckBox");
    case QAccessible::RadioButton:
        return QStringLiteral("RadioButton");
    case QAccessible::Client:
        return QStringLiteral("Filler");
    default:
        return QStringLiteral("Role") + QString::number(role, 16);
    }
}

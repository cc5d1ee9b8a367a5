#include "platform/application.h"

#include "platform/dispatch.h"

#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QThreadPool>

namespace {

// Puts the light palette back whenever something else (the desktop's theme) replaces it.
class LightPaletteKeeper : public QObject {
public:
    LightPaletteKeeper(QApplication& application, const QPalette& palette)
        : QObject(&application), light(palette) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == parent() &&
            !restoring && QGuiApplication::palette() != light) {
            restoring = true;
            QApplication::setPalette(light);
            restoring = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPalette light;
    bool restoring = false;
};

// Every colour set, so none of them follows the desktop's theme.
QPalette fullyResolved(const QPalette& palette) {
    QPalette resolved;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            resolved.setBrush(g, r, palette.brush(g, r));
        }
    }
    return resolved;
}

} // namespace

void keepLightPalette(QApplication& application) {
    static bool kept = false;
    if (kept) {
        return;
    }
    kept = true;
    const QPalette light = fullyResolved(QApplication::style()->standardPalette());
    QApplication::setPalette(light);
    application.installEventFilter(new LightPaletteKeeper(application, light));
}

void registerFormFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("System"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
}

Application::Application(int& argc, char** argv, const QString& title) : QApplication(argc, argv) {
    // applicationDisplayName() falls back to this name. Setting the display name itself
    // would make X11 window frames append it to every caption ("About — Vantry Calendar").
    setApplicationName(title);
    // The desktop entry's name: desktops match the running window to its menu entry and icon.
    setDesktopFileName(QStringLiteral("vantry-calendar"));
    registerFormFontSubstitutions();
    keepLightPalette(*this);
    // Qt's raster engine splits every fill taller than about 96 rows (a scroll bar's gradient,
    // the picture pane) across the global thread pool while the painting thread waits. For
    // a window this small that only adds threads, each with its own stack and wake-ups: one
    // pool thread is all the painting gets.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

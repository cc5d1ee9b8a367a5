#include "desktop/application.h"

#include "desktop/dispatch.h"
#include "widgets/light_palette.h"

#include <QFont>
#include <QPalette>
#include <QThreadPool>

namespace {

// Puts the light palette back whenever something else (the desktop's theme) replaces it. A palette
// with every role set already outweighs the theme's when Qt merges the two; this catches whatever
// sets the application's palette outright.
class LightPaletteKeeper : public QObject {
public:
    LightPaletteKeeper(QApplication& application, const QPalette& palette)
        : QObject(&application), light(palette) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool themeSpoke = event->type() == QEvent::ApplicationPaletteChange ||
                                event->type() == QEvent::ThemeChange;
        if (themeSpoke && watched == parent() && !restoring &&
            QGuiApplication::palette() != light) {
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

} // namespace

void keepLightPalette(QApplication& application) {
    static bool kept = false;
    if (kept) {
        return;
    }
    kept = true;
    // Not the style's standard palette: under a dark desktop theme the platform plug-in
    // (GTK, KDE's colour scheme, qt6ct) has already made Fusion's standard palette dark.
    const QPalette light = lightPalette();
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

#include "platform/application.h"

#include "platform/dispatch.h"

#include <QFont>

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
    registerFormFontSubstitutions();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

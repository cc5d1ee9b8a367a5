#pragma once
// The application object: its title names the program on the desktop and captions the
// error report, and its notify() keeps any exception from crossing Qt's event loop.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT

public:
    // title becomes applicationDisplayName(). argc must outlive the application, as
    // QApplication requires.
    Application(int& argc, char** argv, const QString& title);

    // Delivers the event; an exception escaping its handler is shown by the error report and
    // the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

// The windows' fixed colours (black and maroon captions, gray flat buttons) are drawn on
// the light backgrounds they were chosen for: the application takes the style's own light
// palette and keeps it when the desktop's theme changes to a dark one. Application's
// constructor calls it; widget tests may call it themselves.
void keepLightPalette(QApplication& application);

// The form definitions name Windows fonts; these map them to the metric-compatible fonts of
// a Linux desktop. Application's constructor calls it; widget tests may call it themselves.
void registerFormFontSubstitutions();

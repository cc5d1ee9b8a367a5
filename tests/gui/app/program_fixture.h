#pragma once
// A run of the program inside a test: a temporary program directory, a fixed clock, and
// the four windows created as the entry creates them.

#include "app/Calwin.h"
#include "app/program_windows.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "desktop/program_directory.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ProgramFixture {
public:
    // Declared first: the program directory below points into it.
    QTemporaryDir directory;

    explicit ProgramFixture(TDateTime now = encodeDate(2000, 11, 5) + encodeTime(13, 5, 5, 0))
        : programDir(directory.path().toStdString() + "/"), clock(now) {}

    // Creates the windows; the main window's start-up runs inside.
    void start() {
        startMainWindow();
        windows->createDialogs();
    }
    // Creates the main window alone, as the entry does before the window shows.
    void startMainWindow() { windows = std::make_unique<ProgramWindows>(); }
    ProgramWindows& programWindows() const { return *windows; }
    // Starts and shows the main window as the event loop would; true once it is on screen.
    bool startShown() {
        start();
        Form1->show();
        return QTest::qWaitForWindowExposed(Form1);
    }
    void stop() { windows.reset(); }

    QString path(const char* fileName) const { return directory.filePath(QLatin1String(fileName)); }
    void write(const char* fileName, const QByteArray& bytes) const {
        QFile file(path(fileName));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QByteArray read(const char* fileName) const {
        QFile file(path(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const char* fileName) const { return QFile::exists(path(fileName)); }

private:
    ScopedProgramDirectory programDir;
    ScopedClock clock;
    std::unique_ptr<ProgramWindows> windows;
};

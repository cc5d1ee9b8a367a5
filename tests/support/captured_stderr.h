#pragma once
// Collects what is written to the standard error stream while it lives: the stream's
// descriptor is pointed at a temporary file and put back by text() or the destructor.

#include <QString>
#include <QTemporaryFile>

class CapturedStandardError {
public:
    CapturedStandardError();
    ~CapturedStandardError();
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

    // Everything written so far; the stream goes back to where it pointed before.
    QString text();

private:
    void restore();

    QTemporaryFile file;
    int saved = -1;
};

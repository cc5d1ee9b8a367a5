#pragma once
// A file's exact bytes, for tests that compare what the program wrote.

#include <QByteArray>
#include <QString>

// Empty when the file cannot be read; check QFile::exists where that matters.
QByteArray readFileBytes(const QString& path);
// Creates or replaces the file; false when it cannot be written whole.
bool writeFileBytes(const QString& path, const QByteArray& bytes);

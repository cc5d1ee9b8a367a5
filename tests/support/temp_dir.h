#pragma once
// A fresh temporary directory that is also the program directory while the fixture lives.

#include "desktop/program_directory.h"

#include <QString>
#include <QTemporaryDir>

#include <string>

class TempProgramDirectory {
public:
    TempProgramDirectory();

    bool isValid() const { return directory.isValid(); }
    // Without a trailing '/'.
    QString path() const { return directory.path(); }
    QString filePath(const QString& name) const { return directory.filePath(name); }
    // As the program names its files: the program directory followed by the name.
    std::string nativeFilePath(const std::string& name) const;

private:
    // Declared first: the program directory below points into it.
    QTemporaryDir directory;
    ScopedProgramDirectory programDirectory;
};

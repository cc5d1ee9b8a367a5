#pragma once
// Text is kept in the files as bytes of one Windows code page, the one of the user's language
// (code_page_choice.h), chosen once per run; it is converted only where it meets a widget.
// Paths handed to the file system keep the system's own bytes.

#include "text/code_pages.h"

#include <QString>

#include <string>
#include <string_view>

// The code page of this run's files, chosen from the locale environment at its first use.
CodePage filesCodePage();

// Bytes of the files' code page as text, and back (code_pages.h tells how).
QString fromFileText(std::string_view bytes);
std::string toFileText(const QString& text);

// True when the files' code page holds the character.
bool filesCanHold(char32_t character);
// The first character of text the files' code page cannot hold, or 0.
char32_t firstUnstorable(const QString& text);

// The fixed Windows-1252 conversion, whatever the run's code page.
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);

QString fromNativePath(const std::string& path);
std::string toNativePath(const QString& path);

// Test-only: while alive, filesCodePage() is the given code page. Guards nest; each
// restores the one before it.
class ScopedFilesCodePage {
public:
    explicit ScopedFilesCodePage(CodePage page);
    ~ScopedFilesCodePage();
    ScopedFilesCodePage(const ScopedFilesCodePage&) = delete;
    ScopedFilesCodePage& operator=(const ScopedFilesCodePage&) = delete;

private:
    CodePage page;
    const CodePage* previous;
};

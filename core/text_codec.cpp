/*
 * Passes conversions of file text through filesCodePage, which prefers an installed guard's page
 * to the one chosen from the locale. The Windows-1252 pair bypasses that choice, and paths go
 * through QFile's name encoding instead.
 */
#include "core/text_codec.h"

#include "core/code_page_text.h"
#include "text/code_page_choice.h"

#include <QFile>

namespace {

const CodePage* activePage = nullptr;

CodePage environmentCodePage() {
    // Initialised at the first call only, so a later change of locale cannot split a run between
    // two code pages.
    static const CodePage page = codePageForLocale(characterLocaleName());
    return page;
}

} // namespace

CodePage filesCodePage() {
    return activePage != nullptr ? *activePage : environmentCodePage();
}

QString fromFileText(std::string_view bytes) {
    return decodeCodePage(filesCodePage(), bytes);
}

std::string toFileText(const QString& text) {
    return encodeCodePage(filesCodePage(), text);
}

bool filesCanHold(char32_t character) {
    return canHold(filesCodePage(), character);
}

char32_t firstUnstorable(const QString& text) {
    return firstUnheld(filesCodePage(), text);
}

QString fromCp1252(std::string_view bytes) {
    return decodeCodePage(CodePage::windows1252, bytes);
}

std::string toCp1252(const QString& text) {
    return encodeCodePage(CodePage::windows1252, text);
}

QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string toNativePath(const QString& path) {
    // Copied here, not by QByteArray::toStdString: Qt's compiled copy calls into a part of
    // the C++ library that nothing else at start-up uses, and mapping it costs 64 KB.
    const QByteArray bytes = QFile::encodeName(path);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

ScopedFilesCodePage::ScopedFilesCodePage(CodePage chosen) : page(chosen), previous(activePage) {
    // Points at the guard's own member: the guard must outlive its use, and nested guards must end
    // in reverse order.
    activePage = &page;
}

ScopedFilesCodePage::~ScopedFilesCodePage() {
    activePage = previous;
}

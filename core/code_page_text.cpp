#include "core/code_page_text.h"

#include <cstddef>

namespace {

constexpr char kMissing = '?';

// The code point at text[i] and how many UTF-16 units it spans; a lone surrogate is
// returned as itself (no code page holds one).
char32_t codePointAt(const QString& text, qsizetype i, qsizetype& units) {
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(unit, text.at(i + 1));
    }
    units = 1;
    return unit.unicode();
}

} // namespace

QString decodeCodePage(CodePage page, std::string_view bytes) {
    const ByteCharacters& characters = byteCharacters(page);
    // One character per byte, written in place: appending them one by one costs a notes
    // file of 32 KB most of a millisecond at start-up.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = QChar(characters[static_cast<unsigned char>(byte)]);
    }
    return text;
}

std::string encodeCodePage(CodePage page, const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype units = 1;
        const int byte = byteOf(page, codePointAt(text, i, units));
        bytes.push_back(byte < 0 ? kMissing : static_cast<char>(byte));
        i += units;
    }
    return bytes;
}

char32_t firstUnheld(CodePage page, const QString& text) {
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype units = 1;
        const char32_t character = codePointAt(text, i, units);
        if (!canHold(page, character)) {
            return character;
        }
        i += units;
    }
    return 0;
}

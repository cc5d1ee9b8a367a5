/*
 * Converts between Windows-1252 bytes and UTF-16 text, and between Qt strings and file-system
 * paths. Decoding indexes kHighControls and encoding searches it, so that one table defines both
 * directions for bytes 0x80 to 0x9F; the other bytes equal their character's value.
 */
#include "platform/text_codec.h"

#include <QFile>

#include <array>

namespace {

// The characters of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kMissing = '?';

char16_t characterOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        // Byte 0x80 takes entry 0, U+20AC.
        return kHighControls[byte - 0x80];
    }
    return byte;
}

// The byte for a character of the Basic Multilingual Plane, or kMissing.
char byteOf(char16_t character) {
    // Characters 0x80 to 0x9F are left to the search: U+0081 finds itself at entry 1 and gives
    // byte 0x81, while U+0080 is not in the table and becomes '?'.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kMissing;
}

} // namespace

QString fromCp1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        text.append(QChar(characterOf(static_cast<unsigned char>(byte))));
    }
    return text;
}

std::string toCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Skips the second half so that the pair yields one '?', the length savedTextLength
            // counts for it.
            ++i;
            bytes.push_back(kMissing);
        } else {
            bytes.push_back(byteOf(character.unicode()));
        }
    }
    return bytes;
}

QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string toNativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

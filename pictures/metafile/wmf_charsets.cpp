#include "pictures/metafile/wmf_charsets.h"

#include "core/code_page_text.h"
#include "core/text_codec.h"
#include "pictures/metafile/wmf_symbol_table.h"

#include <QStringDecoder>

#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// The sets whose code pages the data files' tables hold (code_pages.h) read through them.
std::optional<CodePage> tableCodePageOf(int charset) {
    switch (charset) {
    case EastEuropeCharset:
        return CodePage::windows1250;
    case RussianCharset:
        return CodePage::windows1251;
    case GreekCharset:
        return CodePage::windows1253;
    case TurkishCharset:
        return CodePage::windows1254;
    case BalticCharset:
        return CodePage::windows1257;
    default:
        return std::nullopt;
    }
}

// The tables keep a byte the code page leaves undefined as a private-use character, so the
// data files survive the trip; a picture's text shows the replacement character for it, as
// it did when the system's converter read these sets (undefined bytes below 0xA0 are their
// control characters in both). The converter read one of them, the Greek 0xAA, as U+00AA;
// pictures keep that.
QString decodeTableText(CodePage page, QByteArrayView bytes) {
    QString text = decodeCodePage(
        page, std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    for (QChar& character : text) {
        const char16_t code = character.unicode();
        if (code >= 0xF7A0 && code <= 0xF7FF) {
            const bool greekOrdinal = page == CodePage::windows1253 && code == 0xF7AA;
            character = greekOrdinal ? QChar(u'\u00AA') : QChar(QChar::ReplacementCharacter);
        }
    }
    return text;
}

// The code page of each other set, as Qt's (ICU's) converter names it, and whether it is
// one of the double-byte sets.
struct CharsetPage {
    const char* name;
    bool doubleByte;
};

const CharsetPage* codePageOf(int charset) {
    static const std::map<int, CharsetPage> pages{
        {MacCharset, {"macintosh", false}},          {ShiftJisCharset, {"windows-932", true}},
        {HangulCharset, {"windows-949", true}},      {Gb2312Charset, {"windows-936", true}},
        {ChineseBig5Charset, {"windows-950", true}}, {VietnameseCharset, {"windows-1258", false}},
        {HebrewCharset, {"windows-1255", false}},    {ArabicCharset, {"windows-1256", false}},
        {ThaiCharset, {"windows-874", false}},       {OemCharset, {"IBM437", false}},
    };
    const auto found = pages.find(charset);
    return found == pages.end() ? nullptr : &found->second;
}

// Converters are costly to open, so each thread keeps one per code page.
QStringDecoder* decoderFor(const char* name) {
    thread_local std::map<const char*, std::unique_ptr<QStringDecoder>> decoders;
    auto& decoder = decoders[name];
    if (!decoder) {
        decoder = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
    }
    return decoder->isValid() ? decoder.get() : nullptr;
}

bool isLeadByte(int charset, unsigned char byte) {
    if (charset == ShiftJisCharset) {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
    return byte >= 0x81 && byte <= 0xFE;
}

void append(WmfDecodedText& out, const QString& part, int bytes) {
    if (part.isEmpty()) {
        out.text.append(QChar::ReplacementCharacter);
        out.bytesPerUnit.push_back(bytes);
        return;
    }
    out.text.append(part);
    out.bytesPerUnit.push_back(bytes);
    out.bytesPerUnit.resize(out.bytesPerUnit.size() + static_cast<std::size_t>(part.size() - 1), 0);
}

WmfDecodedText oneBytePerCharacter(QString text) {
    WmfDecodedText out;
    out.bytesPerUnit.assign(static_cast<std::size_t>(text.size()), 1);
    out.text = std::move(text);
    return out;
}

WmfDecodedText decodeSymbol(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        const char16_t mapped = code >= 0x20 ? symbolCharacters[code - 0x20] : char16_t(code);
        text.append(QChar(mapped != 0 ? mapped : char16_t(0xF000 + code)));
    }
    return oneBytePerCharacter(std::move(text));
}

WmfDecodedText decodeDoubleByte(QByteArrayView bytes, int charset, QStringDecoder& decoder) {
    WmfDecodedText out;
    for (qsizetype i = 0; i < bytes.size();) {
        const bool pair =
            isLeadByte(charset, static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size();
        const qsizetype length = pair ? 2 : 1;
        decoder.resetState();
        append(out, decoder(bytes.sliced(i, length)), static_cast<int>(length));
        i += length;
    }
    return out;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    return fromCp1252(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
}

WmfDecodedText decodeCharset(QByteArrayView bytes, int charset) {
    if (charset == SymbolCharset) {
        return decodeSymbol(bytes);
    }
    if (const std::optional<CodePage> page = tableCodePageOf(charset)) {
        return oneBytePerCharacter(decodeTableText(*page, bytes));
    }
    const CharsetPage* page = codePageOf(charset);
    QStringDecoder* decoder = page ? decoderFor(page->name) : nullptr;
    if (!decoder) {
        return oneBytePerCharacter(decodeWindows1252(bytes));
    }
    if (page->doubleByte) {
        return decodeDoubleByte(bytes, charset, *decoder);
    }
    decoder->resetState();
    QString text = (*decoder)(bytes);
    if (text.size() == bytes.size()) {
        return oneBytePerCharacter(std::move(text));
    }
    // A set that does not give one unit per byte: decode byte by byte to keep the count.
    WmfDecodedText out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        decoder->resetState();
        append(out, (*decoder)(bytes.sliced(i, 1)), 1);
    }
    return out;
}

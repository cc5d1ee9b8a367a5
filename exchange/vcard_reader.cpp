/*
 * Turns the bytes of a vCard file into cards in one pass, and a property's stored bytes into text
 * on request. readVCards joins physical lines into a logical line and hands it to CardCollector
 * once the next line shows it is complete; the collector splits it with propertyOf and files it
 * under the open card. Control also runs backwards: the joining asks the collector for the card's
 * version, so VERSION has to come before the folded lines it should govern. finish comes last and
 * gives up the cards. Character sets and backslash escapes wait until vCardText, so stored values
 * remain bytes.
 */
#include "exchange/vcard_reader.h"

#include "core/code_page_text.h"

#include "exchange/text_lines.h"
#include "text/code_pages.h"

#include <QStringDecoder>

#include <optional>

namespace {

// Changes ASCII letters only, so bytes of UTF-8 or a code page pass through untouched whatever the
// locale.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

ImportFileError lineError(const QString& origin, std::size_t line, const QString& what) {
    return ImportFileError(
        QStringLiteral("%1 line %2: %3").arg(origin).arg(line).arg(what).toStdString());
}

// Takes both letter cases; -1 marks a character that is no hex digit, which the decoder below
// tests for.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string quotedPrintableDecoded(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An "=" without two hex digits after it is copied as an ordinary character instead of
        // failing the file.
        if (value[i] == '=' && i + 2 < value.size() + 0 && hexValue(value[i + 1]) >= 0 &&
            hexValue(value[i + 2]) >= 0) {
            // The result is a byte, not a character: "=C3" gives 12 * 16 + 3 = 195, which may be
            // half of a UTF-8 letter until vCardText decodes the whole value.
            out += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// A logical line split into name, parameters and value; nullopt when it has no ':' outside
// quotes or no name.
std::optional<VCardProperty> propertyOf(std::string_view line) {
    VCardProperty property;
    std::size_t i = 0;
    std::vector<std::string_view> parts;
    std::size_t partStart = 0;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes ";" and ":" are ordinary text, so a quoted parameter value may hold
        // either.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ';' || c == ':')) {
            parts.push_back(line.substr(partStart, i - partStart));
            partStart = i + 1;
            if (c == ':') {
                break;
            }
        }
    }
    // The loop breaks with i on the separating colon; reaching the end means there was none. Past
    // this point parts holds at least the name.
    if (i >= line.size()) {
        return std::nullopt;
    }
    std::string_view name = trimmedBlanks(parts.front());
    // Drops the group: "item1.BDAY" becomes "BDAY".
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name.remove_prefix(dot + 1);
    }
    if (name.empty()) {
        return std::nullopt;
    }
    property.name = upper(name);
    for (std::size_t p = 1; p < parts.size(); ++p) {
        const std::string_view parameter = trimmedBlanks(parts[p]);
        const std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) {
            // 2.1 names the value of a parameter alone: QUOTED-PRINTABLE, BASE64, HOME ...
            const std::string value = upper(parameter);
            // These words are filed under ENCODING so that take finds a bare QUOTED-PRINTABLE the
            // same way as "ENCODING=QUOTED-PRINTABLE"; other bare words become a TYPE.
            const bool encoding = value == "QUOTED-PRINTABLE" || value == "BASE64" ||
                                  value == "8BIT" || value == "7BIT" || value == "B";
            property.parameters.emplace_back(encoding ? "ENCODING" : "TYPE", value);
        } else {
            // The value keeps its letter case and loses only a surrounding pair of quotes, so
            // callers that compare it convert it first.
            std::string_view value = parameter.substr(equals + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            property.parameters.emplace_back(upper(trimmedBlanks(parameter.substr(0, equals))),
                                             std::string(value));
        }
    }
    // Everything after the separating colon, further colons and blanks included.
    property.value = std::string(line.substr(i + 1));
    return property;
}

// A plain text search before the first colon, because readVCards needs the answer while the line
// is still being joined and not yet split.
bool isQuotedPrintable(std::string_view logicalLine) {
    const std::size_t colon = logicalLine.find(':');
    return colon != std::string_view::npos &&
           upper(logicalLine.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

bool isBase64(std::string_view logicalLine) {
    const std::size_t colon = logicalLine.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string head = upper(logicalLine.substr(0, colon));
    // The head is in upper case here, so the second search also finds the "ENCODING=b" of 3.0.
    return head.find("BASE64") != std::string::npos || head.find("ENCODING=B") != std::string::npos;
}

// Collects logical lines into cards, tracking nesting by depth: 0 outside any card, 1 in a card,
// more in a nested one. BEGIN, BEGIN, END, END takes it through 1, 2, 1, 0 and yields one card.
// While depth is above 0, cards is not empty and its last element is the open card.
class CardCollector {
public:
    explicit CardCollector(const QString& fileOrigin) : origin(fileOrigin) {}

    void take(std::string_view logical, std::size_t line) {
        if (trimmedBlanks(logical).empty()) {
            return;
        }
        std::optional<VCardProperty> property = propertyOf(logical);
        if (!property) {
            throw lineError(origin, line,
                            QStringLiteral("a line that is neither a property nor the "
                                           "continuation of one (broken folding?)"));
        }
        property->line = line;
        const std::string value(trimmedBlanks(property->value));
        if (property->name == "BEGIN" && upper(value) == "VCARD") {
            // Only an outermost BEGIN adds a card; a nested one just raises depth so that its END
            // does not close the outer card.
            if (depth++ == 0) {
                if (cards.size() >= kImportEntryLimit) {
                    throw ImportFileError(
                        QStringLiteral("%1 holds more than %2 cards, more than an import takes")
                            .arg(origin)
                            .arg(kImportEntryLimit)
                            .toStdString());
                }
                cards.emplace_back();
                cards.back().line = line;
            }
            return;
        }
        if (depth == 0) {
            throw lineError(origin, line, QStringLiteral("text outside any card"));
        }
        // Tested after the depth check above, so a stray END is refused as text outside a card and
        // depth cannot fall below 0.
        if (property->name == "END" && upper(value) == "VCARD") {
            --depth;
            return;
        }
        // Nested lines have already been through propertyOf, so a malformed one still refuses the
        // file.
        if (depth > 1) {
            return; // a card inside the card
        }
        if (property->name == "VERSION") {
            cards.back().version = value;
        }
        // Soft line breaks are already gone, as readVCards joined the value before passing it on.
        if (upper(property->parameter("ENCODING")) == "QUOTED-PRINTABLE") {
            property->value = quotedPrintableDecoded(property->value);
        }
        cards.back().properties.push_back(std::move(*property));
    }

    bool keepsFoldingBlank() const { return depth > 0 && cards.back().version == "2.1"; }

    std::vector<VCard> finish(std::size_t lastLine) {
        if (depth > 0) {
            throw lineError(origin, lastLine,
                            QStringLiteral("the file ends inside the card begun on line %1 "
                                           "(it is cut short)")
                                .arg(cards.back().line));
        }
        if (cards.empty()) {
            throw ImportFileError(
                (origin + QStringLiteral(" holds no vCard (no BEGIN:VCARD)")).toStdString());
        }
        // Moves the cards out, so the collector is spent after this call.
        return std::move(cards);
    }

private:
    // A reference: the string given to the constructor must outlive the collector.
    const QString& origin;
    std::vector<VCard> cards;
    int depth = 0;
};

// Expects the name in upper case and takes three spellings, such as "WINDOWS-1252", "CP1252" and
// "CP-1252". Other names are left to Qt's decoder in vCardText.
std::optional<CodePage> windowsCodePage(const std::string& name) {
    static const std::pair<const char*, CodePage> kNames[] = {
        {"1250", CodePage::windows1250}, {"1251", CodePage::windows1251},
        {"1252", CodePage::windows1252}, {"1253", CodePage::windows1253},
        {"1254", CodePage::windows1254}, {"1257", CodePage::windows1257}};
    for (const auto& [number, page] : kNames) {
        if (name == std::string("WINDOWS-") + number || name == std::string("CP") + number ||
            name == std::string("CP-") + number) {
            return page;
        }
    }
    return std::nullopt;
}

QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            // Stepping over the escaped character keeps it from starting another escape. "\n"
            // becomes a space and any other character stands for itself, so "Doe\, Ann" gives
            // "Doe, Ann"; a lone backslash at the end stays.
            const QChar next = text[++i];
            out += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(' ') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string VCardProperty::parameter(std::string_view parameterName) const {
    // The first match wins when a parameter is repeated; the name asked for must be in upper case,
    // as the keys are.
    for (const auto& [parameterKey, parameterValue] : parameters) {
        if (parameterKey == parameterName) {
            return parameterValue;
        }
    }
    return {};
}

std::vector<VCard> readVCards(std::string_view bytes, const QString& origin) {
    CardCollector collector(origin);
    std::string logical;
    std::size_t logicalLine = 0;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    bool softBreak = false; // the last line ended a quoted-printable value with "="
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
            ++end;
        }
        const std::string_view line = bytes.substr(start, end - start);
        ++lineNumber;
        // CR LF counts as one line end, which keeps the line numbers in messages right; a lone CR
        // or LF ends a line too.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;

        const bool continues =
            !logical.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t');
        // Comes before the other cases because the line after a soft break belongs to the value
        // whole, even if it starts with a blank or holds a colon.
        if (softBreak) {
            logical += line;
        } else if (continues) {
            // "NOTE:ab" followed by " cd" gives "NOTE:ab cd" in a 2.1 card and "NOTE:abcd"
            // otherwise.
            logical += collector.keepsFoldingBlank() ? line : line.substr(1);
        } else if (!logical.empty() && !line.empty() && line.find(':') == std::string_view::npos &&
                   isBase64(logical)) {
            logical += line; // 2.1 base64 lines need not start with a blank
        } else {
            // A new line proves the pending one complete, so only now is it taken; its number is
            // that of its first physical line.
            if (!logical.empty()) {
                collector.take(logical, logicalLine);
            }
            logical.assign(line);
            logicalLine = lineNumber;
        }
        // Tested again after each joined line, since a value can run over many. The "=" is removed
        // before the next line is appended.
        softBreak = !logical.empty() && logical.back() == '=' && isQuotedPrintable(logical);
        if (softBreak) {
            logical.pop_back();
        }
    }
    // The last logical line has no follower to push it out.
    if (!logical.empty()) {
        collector.take(logical, logicalLine);
    }
    return collector.finish(lineNumber);
}

QString vCardText(const VCardProperty& property, bool& ok) {
    ok = true;
    const std::string charset = upper(property.parameter("CHARSET"));
    const QByteArray bytes = QByteArray::fromStdString(property.value);
    QString text;
    // Without a CHARSET, bytes that are valid UTF-8 are read as such and others as Windows-1252.
    if (charset.empty()) {
        text = isUtf8Text(property.value) ? QString::fromUtf8(bytes)
                                          : decodeCodePage(CodePage::windows1252, property.value);
    } else if (const std::optional<CodePage> page = windowsCodePage(charset)) {
        text = decodeCodePage(*page, property.value);
    } else {
        QStringDecoder decoder(charset.c_str());
        if (!decoder.isValid()) {
            ok = false;
            return {};
        }
        text = decoder.decode(bytes);
    }
    // Escapes are undone after decoding because in some multi-byte character sets a backslash byte
    // can be the second half of a character.
    return unescaped(text);
}

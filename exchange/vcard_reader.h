#pragma once
// A small vCard reader (versions 2.1, 3.0 and 4.0): the cards of a file with their
// properties, lines unfolded and quoted-printable values decoded. Folded lines continue with a
// blank (dropped in 3.0 and 4.0, kept in 2.1); a quoted-printable value continues after a line
// ending with "="; a BASE64 value (2.1 pictures) may continue without a blank. A card nested
// in another (2.1 AGENT) is passed over. A line that is neither a property nor the
// continuation of one, text outside a card or a card without its end refuses the whole file
// with an ImportFileError naming the line.

#include "exchange/import_entries.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VCardProperty {
    std::string name; // upper case, without its group ("item1.")
    std::vector<std::pair<std::string, std::string>> parameters; // name upper case; value raw
    std::string value; // bytes, quoted-printable decoded, backslash escapes kept
    std::size_t line = 0;

    // The value of a parameter (a 2.1 bare parameter such as QUOTED-PRINTABLE is stored as
    // its type, ENCODING or TYPE), empty when absent.
    std::string parameter(std::string_view parameterName) const;
};

struct VCard {
    std::string version; // as the card gives it, "2.1", "3.0", "4.0" or empty
    std::vector<VCardProperty> properties;
    std::size_t line = 0; // of its BEGIN:VCARD
};

// origin names the file in the messages. Takes at most kImportEntryLimit cards.
std::vector<VCard> readVCards(std::string_view bytes, const QString& origin);

// A text value as Unicode: its CHARSET (or UTF-8, else Windows-1252, without one), the
// backslash escapes of 3.0 and 4.0 undone. Empty with ok false when the character set is
// unknown.
QString vCardText(const VCardProperty& property, bool& ok);

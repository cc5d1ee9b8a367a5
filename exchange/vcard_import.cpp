/*
 * Turns the birthdays and anniversaries of a contacts file into candidate days, and those it
 * cannot use into skipped entries with a reason. Each card is gone through twice, first for the
 * name and then for the dates, because a date may stand before the name in the card. Both lists
 * gather in one FileReading, in the order of the cards.
 */
#include "exchange/vcard_import.h"

#include "exchange/vcard_dates.h"
#include "exchange/vcard_reader.h"

#include <QStringList>

namespace {

enum class DateKind { birthday, anniversary };

// The comparison is exact, so names must arrive in upper case. A property that is neither kind
// gives no value and is passed over by the caller without a skipped entry.
std::optional<DateKind> dateKindOf(const std::string& name) {
    if (name == "BDAY") {
        return DateKind::birthday;
    }
    if (name == "ANNIVERSARY" || name == "X-ANNIVERSARY" || name == "X-EVOLUTION-ANNIVERSARY" ||
        name == "X-MS-ANNIVERSARY") {
        return DateKind::anniversary;
    }
    return std::nullopt;
}

// "Given Family" from N's "Family;Given;Additional;Prefixes;Suffixes".
QString nameFromParts(const QString& n) {
    QStringList parts;
    QString part;
    QStringList fields;
    for (qsizetype i = 0; i < n.size(); ++i) {
        if (n[i] == QLatin1Char(';')) {
            fields << part;
            part.clear();
        } else {
            part += n[i];
        }
    }
    // The last field has no semicolon after it, so it is added here. Text without any semicolon
    // becomes a single field, the family name.
    fields << part;
    // Puts the fields in spoken order: prefixes, given, additional, family, suffixes.
    // "Smith;Anna;;Dr.;" gives "Dr. Anna Smith"; empty or absent fields leave no extra spaces.
    for (const int index : {3, 1, 2, 0, 4}) {
        if (index < fields.size() && !fields[index].trimmed().isEmpty()) {
            parts << fields[index].trimmed();
        }
    }
    return parts.join(QLatin1Char(' '));
}

std::optional<int> omittedYearOf(const VCardProperty& property) {
    const std::string value = property.parameter("X-APPLE-OMIT-YEAR");
    if (value.empty()) {
        return std::nullopt;
    }
    bool ok = false;
    const int year = QString::fromStdString(value).toInt(&ok);
    // A parameter that is not a number counts as absent, so the year in the date is then kept.
    return ok ? std::optional<int>(year) : std::nullopt;
}

void readCard(const VCard& card, const QString& origin, FileReading& reading) {
    QString name;
    QString fromParts;
    bool charsetKnown = true;
    for (const VCardProperty& property : card.properties) {
        bool ok = true;
        // The first FN with any text wins; a blank one leaves the name empty, so a later one can
        // still fill it. N is read in the same way but used only when no FN gave a name.
        if (property.name == "FN" && name.isEmpty()) {
            name = oneLineText(vCardText(property, ok)).trimmed();
        } else if (property.name == "N" && fromParts.isEmpty()) {
            fromParts = oneLineText(nameFromParts(vCardText(property, ok))).trimmed();
        }
        // One name property in an unknown character set marks the whole card, even if the name
        // finally used came from another property.
        charsetKnown = charsetKnown && ok;
    }
    if (name.isEmpty()) {
        name = fromParts;
    }
    for (const VCardProperty& property : card.properties) {
        const std::optional<DateKind> kind = dateKindOf(property.name);
        if (!kind) {
            continue;
        }
        // Stands in for a missing name in the skipped entry only; a candidate is not made without
        // a real name.
        const QString shownName =
            name.isEmpty() ? QStringLiteral("The card on line %1").arg(card.line) : name;
        const QString what = shownName + QStringLiteral(" (") + origin + QLatin1Char(')');
        const QString label = *kind == DateKind::birthday ? QStringLiteral("birthday")
                                                          : QStringLiteral("anniversary");
        const QString valueText = QString::fromUtf8(property.value).trimmed();
        // From here the first check that fails gives the date its one reason. These checks sit
        // inside the loop, so a card without dates is not reported, and a nameless card with two
        // dates is reported twice.
        if (name.isEmpty()) {
            reading.skipped.push_back({what, QStringLiteral("has no name (FN or N)")});
            continue;
        }
        if (!charsetKnown) {
            reading.skipped.push_back(
                {what, QStringLiteral("has a name in an unknown character set")});
            continue;
        }
        const std::string valueType = property.parameter("VALUE");
        // A missing VALUE is accepted and the date's own form decides. Any other type, such as
        // "text", is refused even if the value looks like a date.
        if (!valueType.empty() && valueType != "date" && valueType != "DATE" &&
            valueType != "date-time" && valueType != "DATE-TIME" &&
            valueType != "date-and-or-time" && valueType != "DATE-AND-OR-TIME") {
            reading.skipped.push_back(
                {what,
                 QStringLiteral("the %1 \u201c%2\u201d is not a date").arg(label, valueText)});
            continue;
        }
        const VCardDate date = vCardDateOf(property.value, omittedYearOf(property));
        if (!date.day) {
            reading.skipped.push_back(
                {what, QStringLiteral("the %1 \u201c%2\u201d %3")
                           .arg(label, valueText, QString::fromStdString(date.problem))});
            continue;
        }
        // Only the month and day go on; the year has served to check the day and is dropped. The
        // text reads like "Anna Smith's birthday".
        reading.candidates.push_back({*date.day, name + QStringLiteral("'s ") + label, origin});
    }
}

} // namespace

FileReading readContactsFile(std::string_view bytes, const QString& origin) {
    FileReading reading;
    for (const VCard& card : readVCards(bytes, origin)) {
        readCard(card, origin, reading);
    }
    return reading;
}

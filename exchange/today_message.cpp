/*
 * Looks up a day's message in the settings file and, as a separate step, makes text fit to show.
 */
#include "exchange/today_message.h"

#include "core/day_key.h"
#include "core/text_codec.h"
#include "store/date_messages.h"
#include "store/file_names.h"
#include "store/profile.h"

QString dayMessage(const std::string& filesFolder, TDateTime day) {
    const TIniFile settings(filesFolder + kSettingsFileName);
    return fromFileText(ReadDateMessage(settings, dayKey(day)));
}

QString withoutControlCharacters(const QString& text) {
    QString shown = text;
    for (QChar& character : shown) {
        const char16_t unit = character.unicode();
        const bool control = unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
        // The tab, 0x09, falls in the control range and is let through here; a line feed is not.
        if (control && unit != u'\t') {
            character = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

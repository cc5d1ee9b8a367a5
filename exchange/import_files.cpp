/*
 * Turns a list of paths into one combined reading. Each path is loaded whole under a size limit,
 * loses its byte order mark and goes to the calendar or the contacts reader, and the results are
 * joined in path order. A refusal here is thrown, so the caller gets the reading of all the files
 * or nothing at all.
 */
#include "exchange/import_files.h"

#include "core/text_codec.h"
#include "exchange/ics_import.h"
#include "exchange/text_lines.h"
#include "exchange/vcard_import.h"
#include "store/file_bytes.h"

#include <QFileInfo>

namespace {

ImportFileError refusal(const QString& text) {
    return ImportFileError(text.toStdString());
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    // substr cuts its count to what is there, so input shorter than three bytes simply compares
    // unequal and comes back whole.
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

} // namespace

bool isImportFileName(std::string_view name) {
    return endsWithNoCase(name, ".ics") || endsWithNoCase(name, ".vcf") ||
           endsWithNoCase(name, ".vcs") || endsWithNoCase(name, ".vcard");
}

FileReading readImportBytes(std::string_view bytes, const QString& origin, const QString& path) {
    bytes = withoutByteOrderMark(bytes);
    // The mark must be gone by now, since the first line that is not blank is compared whole. The
    // content goes before the name: vCards in a file named x.ics are read as contacts.
    if (startsWithLine(bytes, "BEGIN:VCALENDAR")) {
        return readCalendarFile(bytes, origin);
    }
    if (startsWithLine(bytes, "BEGIN:VCARD")) {
        return readContactsFile(bytes, origin);
    }
    // Reached when neither header line was found, as with an empty file. The suffix then picks the
    // reader whose message fits best.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ics") || suffix == QLatin1String("ical")) {
        return readCalendarFile(bytes, origin); // which says what is wrong with it
    }
    if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard")) {
        return readContactsFile(bytes, origin);
    }
    throw refusal(origin + QStringLiteral(" is neither an iCalendar nor a vCard file"));
}

FileReading readImportFiles(const QStringList& paths) {
    FileReading all;
    for (const QString& path : paths) {
        const QString origin = QFileInfo(path).fileName();
        FileBytes bytes;
        switch (readFileBytes(toNativePath(path), bytes, kImportFileLimit)) {
        case ReadResult::ok:
            break;
        case ReadResult::missing:
            throw refusal(path + QStringLiteral(" does not exist"));
        case ReadResult::notRegular:
            throw refusal(path + QStringLiteral(" is not a file"));
        case ReadResult::tooLarge:
            throw refusal(path + QStringLiteral(" is larger than %1 MB, more than an import reads")
                                     .arg(kImportFileLimit / (1024 * 1024)));
        case ReadResult::failed:
            throw refusal(path + QStringLiteral(" cannot be read"));
        }
        // bytes lives for one turn of the loop, so nothing kept from the reading may point into
        // it.
        FileReading reading = readImportBytes(bytes.view(), origin, path);
        all.candidates.insert(all.candidates.end(), reading.candidates.begin(),
                              reading.candidates.end());
        all.skipped.insert(all.skipped.end(), reading.skipped.begin(), reading.skipped.end());
    }
    return all;
}

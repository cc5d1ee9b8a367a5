/*
 * Converts between list entries, which are raw path bytes, and the QString text shown to or chosen
 * by the user.
 */
#include "pictures/picture_entry.h"

#include "core/text_codec.h"
#include "pictures/picture_loader.h"
#include "store/data_files.h"

#include <QStringDecoder>

std::shared_ptr<const Graphic> loadPictureEntry(const std::string& entry) {
    try {
        return loadPictureFile(entry);
    } catch (const PictureLoadError&) {
        const std::string asText = toNativePath(fromFileText(entry));
        // The first error is rethrown when the conversion changes nothing, when the entry itself
        // exists, or when the converted name finds no file either.
        if (asText == entry || fileExists(entry) || !fileExists(asText)) {
            throw;
        }
        return loadPictureFile(asText);
    }
}

QString pictureEntryText(const std::string& entry) {
    QStringDecoder system(QStringConverter::System, QStringConverter::Flag::Stateless);
    const QString text = system(QByteArrayView(entry.data(), static_cast<qsizetype>(entry.size())));
    return system.hasError() ? fromFileText(entry) : text;
}

std::optional<std::string> pictureEntryOf(const QString& chosenPath) {
    std::string entry = toNativePath(chosenPath);
    // The limit counts encoded bytes, not characters; exactly 255 still fits.
    if (entry.size() > kPictureEntryLimit) {
        return std::nullopt;
    }
    return entry;
}

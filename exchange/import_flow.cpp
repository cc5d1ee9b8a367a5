#include "exchange/import_flow.h"

#include "core/text_codec.h"
#include "exchange/import_files.h"
#include "exchange/import_preview.h"
#include "store/date_messages.h"
#include "store/profile.h"

#include <QMimeData>
#include <QUrl>

QStringList importFilesOf(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && isImportFileName(url.toLocalFile().toStdString())) {
            files << url.toLocalFile();
        }
    }
    return files;
}

bool importIntoCalendar(const QStringList& files, TIniFile* settings, QWidget* parent) {
    // An unreadable or broken file stops here, before the preview, with its message.
    const FileReading reading = readImportFiles(files);
    const auto dayMessage = [settings](const std::string& key) {
        return settings ? ReadDateMessage(*settings, key) : std::string();
    };
    ImportPreview preview(reading, dayMessage, filesCodePage(), parent);
    if (preview.exec() != QDialog::Accepted || !settings) {
        return false;
    }
    // Worked out again against the file as it is now, with the choice made in the preview.
    const ImportPlan plan =
        planImport(reading, dayMessage, filesCodePage(), preview.appendChosen());
    if (!plan.writes.empty()) {
        WriteDateMessages(*settings, plan.writes);
    }
    return true;
}

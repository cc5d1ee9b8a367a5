// Importing dates into the running calendar: from files dropped on the main window, or named
// when it started. The files are read, the preview shows what the import does, and only OK
// writes it, in one save through the store.

#include "app/Calwin.h"
#include "core/text_codec.h"
#include "desktop/dispatch.h"
#include "exchange/import_files.h"
#include "exchange/import_preview.h"
#include "store/date_messages.h"
#include "store/profile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

QStringList importFilesOf(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
        if (url.isLocalFile() &&
            (suffix == QLatin1String("ics") || suffix == QLatin1String("vcf") ||
             suffix == QLatin1String("vcs") || suffix == QLatin1String("vcard"))) {
            files << url.toLocalFile();
        }
    }
    return files;
}

} // namespace

void TForm1::openImportPreview(const QStringList& files) {
    // An unreadable or broken file stops here, before the preview, with its message.
    const FileReading reading = readImportFiles(files);
    const auto dayMessage = [](const std::string& key) {
        return IniFile ? ReadDateMessage(*IniFile, key) : std::string();
    };
    ImportPreview preview(reading, dayMessage, filesCodePage(), this);
    if (preview.exec() != QDialog::Accepted || !IniFile) {
        return;
    }
    // Worked out again against the file as it is now, with the choice made in the preview.
    const ImportPlan plan =
        planImport(reading, dayMessage, filesCodePage(), preview.appendChosen());
    if (!plan.writes.empty()) {
        WriteDateMessages(*IniFile, plan.writes);
    }
    CalCalendarChange(this);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!importFilesOf(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = importFilesOf(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The preview's own event loop runs after the drop has ended, not inside it.
    QTimer::singleShot(0, this,
                       [this, files] { dispatch([this, files] { openImportPreview(files); }); });
}

/*
 * Makes one claim on the files and maps its outcome to an exit status, or to nothing when the
 * start may go on. Only a copy that does not answer gets past the switch, to the stderr line and
 * the error box.
 */
#include "app/running_copy.h"

#include "desktop/message_dialogs.h"
#include "desktop/single_instance.h"

#include <QFile>

#include <cstdio>

std::optional<int> startBesideRunningCopy(SingleInstance& singleInstance,
                                          const std::string& filesFolder,
                                          const CopyRequest& request) {
    switch (singleInstance.claim(request)) {
    case SingleInstance::Claim::First:
        return std::nullopt;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Refused:
        std::fputs("Vantry Calendar: the running copy refused the request.\n", stderr);
        return 1;
    case SingleInstance::Claim::NotAnswering:
        break;
    }
    const QString folder = QFile::decodeName(filesFolder.c_str());
    const pid_t pid = singleInstance.runningCopy();
    // Without a positive process id this part stays empty and the sentence closes up around it.
    const QString process =
        pid > 0 ? QStringLiteral(" (process %1)").arg(static_cast<qlonglong>(pid)) : QString();
    // The two-argument arg() fills both places in one pass, so a folder name containing "%2" is
    // shown as it is.
    const QString text =
        QStringLiteral("Vantry Calendar already runs on the files in %1%2 and does not answer.")
            .arg(folder, process);
    // Also on stderr, for a start from a terminal or a script.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    showErrorBox(text);
    return 1;
}

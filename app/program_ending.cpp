#include "app/program_ending.h"

#include "app/Calwin.h"
#include "calendar/unsaved_messages.h"
#include "core/date_time.h"
#include "desktop/dispatch.h"
#include "desktop/message_dialogs.h"
#include "store/date_messages.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr int kNotEverythingSaved = 1;

// "0315" as "15 March".
QString describeDay(const std::string& key) {
    const QString text = QString::fromStdString(key);
    const int month = text.left(2).toInt();
    const int day = text.mid(2).toInt();
    // A key that does not fit is shown as it stands: "1340" gives month 13, and text that is no
    // number gives month 0.
    if (text.size() != 4 || month < 1 || month > 12) {
        return text;
    }
    return QStringLiteral("%1 %2").arg(day).arg(longMonthName(month));
}

void attempt(QList<UnsavedItem>& unsaved, const QString& what, const std::function<void()>& save) {
    try {
        save();
    } catch (...) {
        unsaved.append({what, currentErrorMessage()});
    }
}

// Writes every day message whose write failed earlier, each on its own; one written is
// forgotten. failed is called, inside the handler of its error, for each that fails again.
void writeKeptMessages(const std::function<void(const std::string& key)>& failed) {
    if (!IniFile) {
        return;
    }
    // A copy: a successful write forgets its entry.
    const auto messages = unsavedMessages();
    for (const auto& [key, text] : messages) {
        try {
            WriteDateMessage(*IniFile, key, text);
            // Reached only when the write did not throw, so a failed message stays kept for the
            // next try.
            forgetUnsavedMessage(key);
        } catch (...) {
            failed(key);
        }
    }
}

// Writes every kept day message; gives those that failed again.
QList<UnsavedItem> storeKeptMessages() {
    QList<UnsavedItem> unsaved;
    writeKeptMessages([&unsaved](const std::string& key) {
        unsaved.append(
            {QStringLiteral("the message for %1").arg(describeDay(key)), currentErrorMessage()});
    });
    return unsaved;
}

} // namespace

QList<UnsavedItem> saveWhatCan(TForm1& window) {
    QList<UnsavedItem> unsaved;
    attempt(unsaved, QStringLiteral("the notes"), [&window] { window.saveNotesFile(); });
    attempt(unsaved, QStringLiteral("the picture list"),
            [&window] { window.savePictureListFile(); });
    unsaved.append(storeKeptMessages());
    return unsaved;
}

void reportUnsaved(const QList<UnsavedItem>& unsaved) {
    for (const UnsavedItem& item : unsaved) {
        // Both values go into one arg call, so a "%1" inside an error's text is not taken for a
        // placeholder.
        const QByteArray line = QStringLiteral("Vantry Calendar: %1 could not be saved: %2.\n")
                                    .arg(item.what, item.error)
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    }
    std::fflush(stderr);
}

QString endAnywayQuestion(const QList<UnsavedItem>& unsaved) {
    QString text = QStringLiteral("These could not be saved:\n");
    for (const UnsavedItem& item : unsaved) {
        text += QStringLiteral("\n- %1 (%2)").arg(item.what, item.error);
    }
    text += QStringLiteral("\n\nEnd the program anyway? What is listed above will be lost.");
    return text;
}

int saveForEnding() {
    if (Form1 == nullptr) {
        return 0;
    }
    const QList<UnsavedItem> unsaved = saveWhatCan(*Form1);
    reportUnsaved(unsaved);
    return unsaved.isEmpty() ? 0 : kNotEverythingSaved;
}

namespace {

// Asks whether to end although what is listed could not be saved; the exit status for Yes,
// nothing for No.
std::optional<int> askToEndWithout(const QList<UnsavedItem>& unsaved) {
    if (unsaved.isEmpty()) {
        return 0;
    }
    if (!askYesNo(QGuiApplication::applicationDisplayName(), endAnywayQuestion(unsaved))) {
        return std::nullopt;
    }
    reportUnsaved(unsaved);
    return kNotEverythingSaved;
}

} // namespace

std::optional<int> endAfterFailedClose(TForm1& window) {
    return askToEndWithout(saveWhatCan(window));
}

std::optional<int> endAfterClosingSaves() {
    return askToEndWithout(storeKeptMessages());
}

void saveAtExitFromOutside() {
    // Static, so the handler below can read it without a capture; atexit takes only a plain
    // function.
    static const std::thread::id mainThread = std::this_thread::get_id();
    std::atexit([] {
        // The windows belong to the main thread; an exit from another thread saves nothing.
        if (Form1 == nullptr || std::this_thread::get_id() != mainThread) {
            return;
        }
        try {
            saveForEnding();
        } catch (...) {
            // No exception may leave an exit handler.
        }
    });
}

void endProcess(int status) {
    // _Exit runs neither exit handlers nor destructors and need not flush the streams, so buffered
    // output is written here first.
    std::fflush(nullptr);
    std::_Exit(status);
}

#include "calendar/message_entry.h"

#include "calendar/Inputdlg.h"
#include "calendar/month_calendar.h"
#include "calendar/month_calendar_accessible.h"
#include "calendar/unsaved_messages.h"
#include "core/day_key.h"
#include "core/text_codec.h"
#include "store/date_messages.h"

namespace {
constexpr std::size_t kShortTextLength = 255;
}

void editDayMessage(TfrmInput& dialog, const MonthCalendar& calendar, TIniFile& settings) {
    dialog.lblCaption->setText(QStringLiteral("Enter new message:"));
    dialog.lblCaption->adjustSize();
    // The edit box is named by the caption above it, also where its input is checked.
    dialog.txtText->setAccessibleName(dialog.lblCaption->text());
    // A text whose write failed before is offered again, marked as not saved, so it is not
    // lost with the dialog.
    const std::optional<std::string> unsaved = unsavedMessage(dayKey(calendar.selectedDate()));
    dialog.txtText->setText(fromFileText(
        unsaved ? *unsaved : ReadDateMessage(settings, dayKey(calendar.selectedDate()))));
    dialog.lblUnsaved->setVisible(unsaved.has_value());
    dialog.RemoveRequested = 0;
    // The caption names no day; a reader is told which day the message belongs to.
    const QString day = spokenDate(calendar.selectedDate());
    dialog.setAccessibleDescription(QStringLiteral("Message for ") + day);
    dialog.txtText->setFocus();
    dialog.showModal();

    if (dialog.modalResult() == ModalForm::Ok) {
        const std::string key = dayKey(calendar.selectedDate());
        // One byte per character in the file, so the first 255 bytes are the first 255
        // characters. A removal stores the empty value.
        const std::string text =
            dialog.RemoveRequested == 0
                ? toFileText(dialog.txtText->text()).substr(0, kShortTextLength)
                : std::string();
        try {
            if (dialog.RemoveRequested == 0) {
                WriteDateMessage(settings, key, text);
            } else {
                ClearDateMessage(settings, key);
            }
        } catch (...) {
            keepUnsavedMessage(key, text);
            throw;
        }
        forgetUnsavedMessage(key);
    } else if (unsaved) {
        // Cancel stores nothing: the offered text is let go, and no close tries it again.
        forgetUnsavedMessage(dayKey(calendar.selectedDate()));
    }
}

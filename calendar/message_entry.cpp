// Entering, editing and removing the message of the selected day.

#include "app/Calwin.h"
#include "app/program_windows.h"
#include "calendar/Inputdlg.h"
#include "calendar/month_calendar_accessible.h"
#include "calendar/unsaved_messages.h"
#include "core/day_key.h"
#include "core/text_codec.h"
#include "store/date_messages.h"

namespace {
constexpr std::size_t kShortTextLength = 255;
}

void TForm1::btnAddDateClick(QObject* /*Sender*/) {
    createProgramDialogs();
    frmInput->lblCaption->setText(QStringLiteral("Enter new message:"));
    frmInput->lblCaption->adjustSize();
    // The edit box is named by the caption above it, also where its input is checked.
    frmInput->txtText->setAccessibleName(frmInput->lblCaption->text());
    // A text whose write failed before is offered again, marked as not saved, so it is not
    // lost with the dialog.
    const std::optional<std::string> unsaved = unsavedMessage(dayKey(CalCalendar->selectedDate()));
    frmInput->txtText->setText(fromFileText(
        unsaved ? *unsaved : ReadDateMessage(*IniFile, dayKey(CalCalendar->selectedDate()))));
    frmInput->lblUnsaved->setVisible(unsaved.has_value());
    frmInput->RemoveRequested = 0;
    // The caption names no day; a reader is told which day the message belongs to.
    const QString day = spokenDate(CalCalendar->selectedDate());
    frmInput->setAccessibleDescription(QStringLiteral("Message for ") + day);
    frmInput->txtText->setFocus();
    frmInput->showModal();

    if (frmInput->modalResult() == ModalForm::mrOk) {
        const std::string key = dayKey(CalCalendar->selectedDate());
        // One byte per character in the file, so the first 255 bytes are the first 255
        // characters. A removal stores the empty value.
        const std::string text =
            frmInput->RemoveRequested == 0
                ? toFileText(frmInput->txtText->text()).substr(0, kShortTextLength)
                : std::string();
        try {
            if (frmInput->RemoveRequested == 0) {
                WriteDateMessage(*IniFile, key, text);
            } else {
                ClearDateMessage(*IniFile, key);
            }
        } catch (...) {
            keepUnsavedMessage(key, text);
            throw;
        }
        forgetUnsavedMessage(key);
    } else if (unsaved) {
        // Cancel stores nothing: the offered text is let go, and no close tries it again.
        forgetUnsavedMessage(dayKey(CalCalendar->selectedDate()));
    }
    CalCalendarChange(btnAddDate);
}

void TForm1::CalCalendarDblClick(QObject* /*Sender*/) {
    btnAddDateClick(CalCalendar);
}

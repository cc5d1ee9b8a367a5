// Entering, editing and removing the message of the selected day.

#include "app/Calwin.h"
#include "calendar/day_key.h"
#include "calendar/Inputdlg.h"
#include "platform/text_codec.h"
#include "store/date_messages.h"

namespace {
constexpr std::size_t kShortTextLength = 255;
}

void TForm1::btnAddDateClick(QObject* /*Sender*/) {
    frmInput->lblCaption->setText(QStringLiteral("Enter new message:"));
    frmInput->lblCaption->adjustSize();
    frmInput->txtText->setText(
        fromCp1252(ReadDateMessage(*IniFile, dayKey(CalCalendar->selectedDate()))));
    frmInput->RemoveRequested = 0;
    frmInput->txtText->setFocus();
    frmInput->showModal();

    if (frmInput->modalResult() == ModalForm::mrOk) {
        const std::string key = dayKey(CalCalendar->selectedDate());
        if (frmInput->RemoveRequested == 0) {
            // One byte per character in the file, so the first 255 bytes are the first 255
            // characters.
            WriteDateMessage(*IniFile, key,
                             toCp1252(frmInput->txtText->text()).substr(0, kShortTextLength));
        } else {
            ClearDateMessage(*IniFile, key);
        }
    }
    CalCalendarChange(btnAddDate);
}

void TForm1::CalCalendarDblClick(QObject* /*Sender*/) {
    btnAddDateClick(CalCalendar);
}

#include "calendar/ticker.h"

#include "app/Calwin.h"
#include "widgets/panel.h"
#include "widgets/timer16.h"

QString nextTickerCaption(const QString& caption, const QString& message) {
    // The caption is always a beginning of the message; anything else starts over.
    if (caption == message || caption.size() >= message.size()) {
        return QString();
    }
    return message.left(caption.size() + 1);
}

void restartTickerLine(Panel& line, Timer16& timer, const QString& message) {
    line.setCaption(QString());
    line.prepareCaption(message);
    if (message.isEmpty()) {
        timer.pause();
    } else {
        timer.resume();
    }
}

void TForm1::timScrollTimer(QObject* /*Sender*/) {
    panString->setCaption(nextTickerCaption(panString->caption(), CurrentMessage));
    // An empty line with nothing to type stays so until the next date change.
    if (CurrentMessage.isEmpty() && panString->caption().isEmpty()) {
        timScroll->pause();
    }
}

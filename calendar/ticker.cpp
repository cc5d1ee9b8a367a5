#include "calendar/ticker.h"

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

void advanceTickerLine(Panel& line, Timer16& timer, const QString& message) {
    line.setCaption(nextTickerCaption(line.caption(), message));
    // An empty line with nothing to type stays so until the next date change.
    if (message.isEmpty() && line.caption().isEmpty()) {
        timer.pause();
    }
}

#include "calendar/ticker.h"

#include "app/Calwin.h"

QString nextTickerCaption(const QString& caption, const QString& message) {
    // The caption is always a beginning of the message; anything else starts over.
    if (caption == message || caption.size() >= message.size()) {
        return QString();
    }
    return message.left(caption.size() + 1);
}

void TForm1::timScrollTimer(QObject* /*Sender*/) {
    panString->setCaption(nextTickerCaption(panString->caption(), CurrentMessage));
}

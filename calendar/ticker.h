#pragma once

#include <QString>

// The ticker line's next caption: one more character of the message, or the empty line
// once the whole message has been shown for one tick. The line keeps no state of its own:
// how far it has typed is the length of its caption.
QString nextTickerCaption(const QString& caption, const QString& message);

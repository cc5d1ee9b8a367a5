#pragma once

#include <QString>

class Panel;
class Timer16;

// The ticker line's next caption: one more character of the message, or the empty line
// once the whole message has been shown for one tick. The line keeps no state of its own:
// how far it has typed is the length of its caption.
QString nextTickerCaption(const QString& caption, const QString& message);

// Starts the ticker line over on a message: the line empties, the message is laid out once
// for the ticks that will type it, and the timer asks for ticks only while there is a
// message to type (it keeps its phase, so the first character still comes at the next
// regular tick).
void restartTickerLine(Panel& line, Timer16& timer, const QString& message);

// One tick of the ticker line: the line shows its next caption; once it is empty with no
// message to type, the timer stops asking for ticks until the line starts over.
void advanceTickerLine(Panel& line, Timer16& timer, const QString& message);

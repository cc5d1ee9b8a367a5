#pragma once
// The general error report for an error that escaped an event handler.

#include <QString>

// Shows a modal box with the message and a full stop, the application title (at most its
// first 63 characters) as caption, the stop icon and one "OK" button; object name
// "errorReport". Returns once it is dismissed.
//
// A report raised while another is showing (a timer failing on every tick, say) goes to
// the standard error stream instead: nesting boxes would pile one on another without end,
// and a queue would keep the user dismissing stale copies after the cause is gone. Without
// a QApplication the report goes there as well.
void showErrorReport(const QString& message);

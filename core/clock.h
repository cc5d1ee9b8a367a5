#pragma once
// The one place the program reads the system clock, so tests can fix the date and time.

#include "core/date_time.h"

#include <QDateTime>

// Local date and time.
TDateTime currentDateTime();
// Local date with no time of day.
TDateTime currentDate();

// Throws DateEncodeError for an invalid value or a year outside 1..9999.
TDateTime fromQDateTime(const QDateTime& dateTime);

// Test-only: while alive, the clock reads the fixed value. Guards nest; each restores the
// one before it.
class ScopedClock {
public:
    explicit ScopedClock(TDateTime fixed);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    TDateTime fixed;
    const ScopedClock* previous;
};

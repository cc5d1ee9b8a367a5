/*
 * Reads the local time as a TDateTime, unless a ScopedClock is alive: the guards form a chain
 * through their previous pointers, and the newest one's value is returned instead, so they must
 * end in reverse order of creation.
 */
#include "core/clock.h"

namespace {
const ScopedClock* activeClock = nullptr;
const TDateTime* activeValue = nullptr;

// QDate's Julian day of 31 December of year 0, the day before our day 1.
constexpr qint64 kJulianDayBeforeDayOne = 1721425;
} // namespace

ScopedClock::ScopedClock(TDateTime fixedValue) : fixed(fixedValue), previous(activeClock) {
    activeClock = this;
    activeValue = &fixed;
}

ScopedClock::~ScopedClock() {
    activeClock = previous;
    activeValue = previous != nullptr ? &previous->fixed : nullptr;
}

TDateTime fromQDateTime(const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    if (!dateTime.isValid() || date.year() < 1 || date.year() > 9999) {
        throw DateEncodeError();
    }
    // 1 January of year 1 has Julian day 1721426 and becomes 1; noon that day adds 0.5.
    const qint64 day = date.toJulianDay() - kJulianDayBeforeDayOne;
    return static_cast<TDateTime>(day) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

TDateTime currentDateTime() {
    if (activeValue != nullptr) {
        return *activeValue;
    }
    return fromQDateTime(QDateTime::currentDateTime());
}

TDateTime currentDate() {
    const DateParts parts = decodeDate(currentDateTime());
    return encodeDate(parts.year, parts.month, parts.day);
}

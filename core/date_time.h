#pragma once
// Date-time values as the program counts them: a number of days whose whole part numbers
// the days of the proleptic Gregorian calendar (1 January of year 1 is day 1) and whose
// fraction is the time of day. Month and day names are fixed English texts, never the
// system's regional names.

#include <QChar>
#include <QString>

#include <stdexcept>

using TDateTime = double;

struct DateParts {
    int year;
    int month;
    int day;
};

struct TimeParts {
    int hour;
    int minute;
    int second;
    int msec;
};

class DateEncodeError : public std::runtime_error {
public:
    DateEncodeError();
};

class TimeEncodeError : public std::runtime_error {
public:
    TimeEncodeError();
};

bool isLeapYear(int year);
// 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// Throws DateEncodeError unless year is 1..9999, month 1..12 and day within the month.
TDateTime encodeDate(int year, int month, int day);
// Throws TimeEncodeError unless hour < 24, minute < 60, second < 60 and msec < 1000.
TDateTime encodeTime(int hour, int minute, int second, int msec);

// Rounds to the nearest millisecond first, so a value a hair below midnight belongs to the
// next day. A value outside 1 January 1 .. 31 December 9999 (or not a number) gives {0, 0, 0}.
DateParts decodeDate(TDateTime value);
TimeParts decodeTime(TDateTime value);
// True when decodeDate gives a real date.
bool isValidDate(TDateTime value);

// 1 = Sunday .. 7 = Saturday; 0 for a value decodeDate cannot split.
int dayOfWeek(TDateTime value);
// "Sun".."Sat" and "Sunday".."Saturday" for 1..7, "January".."December" for 1..12; empty
// outside.
QString shortDayName(int dayOfWeek);
QString longDayName(int dayOfWeek);
QString longMonthName(int month);

// Fields, case-insensitive: y/yy two-digit year, yyy/yyyy four-digit year; m/mm month
// (minutes when the last field before was an hour), mmm short and mmmm long month name;
// d/dd day, ddd and longer the short day name; h/hh hour of the 24-hour clock; n/nn minutes; s/ss
// seconds; ":" the time separator. A doubled letter pads to two digits; every other
// character is copied.
QString formatDateTime(const QString& pattern, TDateTime value, QChar timeSeparator);
QString formatDateTime(const QString& pattern, TDateTime value);

// The character after the hour field of the system's time format; ':' when there is none.
QChar systemTimeSeparator();
